// Eases: every curve against the closed-form Penner equations (written here in their (t, b, c, d)
// form), the Back and Elastic parameters, names, and keyframe curves.
#include <cmath>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/tween/Curve.h"
#include "engine/tween/Ease.h"

using namespace pw::engine::tween;

namespace {

constexpr double kPi = 3.14159265358979323846;
using Penner = std::function<double(double t, double b, double c, double d)>;

// Four parabolic arcs share the factor 7.5625, which is 2.75 squared, so the first arc reaches c
// exactly at t = 1/2.75. Later arcs are shifted to centre on their own lowest point and lifted by
// .75, .9375 and .984375. For t = 0.5 of 1 the second arc applies: 0.5 - 0.54545 = -0.04545,
// squared and scaled gives 0.015625, plus .75 is 0.765625.
double OutBounceP(double t, double b, double c, double d) {
    t /= d;
    if (t < (1 / 2.75)) return c * (7.5625 * t * t) + b;
    if (t < (2 / 2.75)) {
        t -= 1.5 / 2.75;
        return c * (7.5625 * t * t + .75) + b;
    }
    if (t < (2.5 / 2.75)) {
        t -= 2.25 / 2.75;
        return c * (7.5625 * t * t + .9375) + b;
    }
    t -= 2.625 / 2.75;
    return c * (7.5625 * t * t + .984375) + b;
}
// The out-bounce mirrored in both time and value. It is called with offset 0 so that b is added
// once, at the end, and is not subtracted with the curve.
double InBounceP(double t, double b, double c, double d) {
    return c - OutBounceP(d - t, 0, c, d) + b;
}

// Zero for a or p means "not given": the amplitude becomes c and the period .3 of the duration.
// The two ends are returned directly because the formula only comes near them; at t = 0 the factor
// 2^-10 still leaves a small remainder. Note that t is compared with 0 before it is divided by d
// and with 1 after.
double InElasticP(double t, double b, double c, double d, double a = 0, double p = 0) {
    if (t == 0) return b;
    if ((t /= d) == 1) return b + c;
    if (!p) p = d * .3;
    double s;
    // An amplitude below |c| would hand asin an argument beyond 1 and give NaN. It is therefore
    // raised to c, and p / 4 is what the other branch yields for asin(1), so the two branches
    // meet.
    if (!a || a < std::fabs(c)) {
        a = c;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(c / a);
    }
    t -= 1;
    return -(a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
}
// Same parameter rules as InElasticP, but the swing is largest at the beginning and fades as
// 2^(-10t) around the end value, hence the added c.
double OutElasticP(double t, double b, double c, double d, double a = 0, double p = 0) {
    if (t == 0) return b;
    if ((t /= d) == 1) return b + c;
    if (!p) p = d * .3;
    double s;
    if (!a || a < std::fabs(c)) {
        a = c;
        s = p / 4;
    } else {
        s = p / (2 * kPi) * std::asin(c / a);
    }
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) + c + b;
}
// After the division by d / 2, t runs from 0 to 2: below 1 the swing grows, above it the swing
// fades. The period is .45 of the duration and there is no amplitude argument. At the midpoint t -
// 1 is 0 and the sine is -1, so the result is -.5c + c, half of the way.
double InOutElasticP(double t, double b, double c, double d) {
    if (t == 0) return b;
    if ((t /= d / 2) == 2) return b + c;
    double p = d * (.3 * 1.5), a = c, s = p / 4;
    if (t < 1) {
        t -= 1;
        return -.5 * (a * std::pow(2, 10 * t) * std::sin((t * d - s) * (2 * kPi) / p)) + b;
    }
    t -= 1;
    return a * std::pow(2, -10 * t) * std::sin((t * d - s) * (2 * kPi) / p) * .5 + c + b;
}

// Pairs an ease with the independent equation it is checked against. The equation keeps its
// offset, range and duration arguments so that scaled forms can be tested too.
struct Row {
    Ease ease;
    Penner f;
};

// Overshoot of the Back rows. Evaluate is called on those eases without a parameter, so its
// default has to agree with this number within the test tolerance.
const double s = 1.70158;
// Drives the curve comparisons and the name round trip. An ease added to the engine is covered by
// them only once it has a row here, and the count asserted in the first test then has to change as
// well.
const Row kRows[] = {
    {Ease::Linear, [](double t, double b, double c, double d) { return c * t / d + b; }},
    {Ease::InSine,
     [](double t, double b, double c, double d) { return -c * std::cos(t / d * (kPi / 2)) + c + b; }},
    {Ease::OutSine,
     [](double t, double b, double c, double d) { return c * std::sin(t / d * (kPi / 2)) + b; }},
    {Ease::InOutSine,
     [](double t, double b, double c, double d) { return -c / 2 * (std::cos(kPi * t / d) - 1) + b; }},
    {Ease::InQuad,
     [](double t, double b, double c, double d) {
         t /= d;
         return c * t * t + b;
     }},
    {Ease::OutQuad,
     [](double t, double b, double c, double d) {
         t /= d;
         return -c * t * (t - 2) + b;
     }},
    {Ease::InOutQuad,
     [](double t, double b, double c, double d) {
         // The in-out rows divide by d / 2, so t runs from 0 to 2 and values below 1 belong to the
         // first half. At the seam t is 1, the decrement below makes it 0, and -c / 2 * (0 - 1)
         // gives c / 2, so the halves join.
         if ((t /= d / 2) < 1) return c / 2 * t * t + b;
         --t;
         return -c / 2 * (t * (t - 2) - 1) + b;
     }},
    {Ease::InCubic,
     [](double t, double b, double c, double d) {
         t /= d;
         return c * t * t * t + b;
     }},
    {Ease::OutCubic,
     [](double t, double b, double c, double d) {
         t = t / d - 1;
         return c * (t * t * t + 1) + b;
     }},
    {Ease::InOutCubic,
     [](double t, double b, double c, double d) {
         if ((t /= d / 2) < 1) return c / 2 * t * t * t + b;
         t -= 2;
         return c / 2 * (t * t * t + 2) + b;
     }},
    {Ease::InQuart,
     [](double t, double b, double c, double d) {
         t /= d;
         return c * t * t * t * t + b;
     }},
    {Ease::OutQuart,
     [](double t, double b, double c, double d) {
         t = t / d - 1;
         return -c * (t * t * t * t - 1) + b;
     }},
    {Ease::InOutQuart,
     [](double t, double b, double c, double d) {
         if ((t /= d / 2) < 1) return c / 2 * t * t * t * t + b;
         t -= 2;
         // After the shift t lies between -1 and 0, where an even power is positive; that is why
         // this row has a leading minus and the cubic and quint rows do not.
         return -c / 2 * (t * t * t * t - 2) + b;
     }},
    {Ease::InQuint,
     [](double t, double b, double c, double d) {
         t /= d;
         return c * t * t * t * t * t + b;
     }},
    {Ease::OutQuint,
     [](double t, double b, double c, double d) {
         t = t / d - 1;
         return c * (t * t * t * t * t + 1) + b;
     }},
    {Ease::InOutQuint,
     [](double t, double b, double c, double d) {
         if ((t /= d / 2) < 1) return c / 2 * t * t * t * t * t + b;
         t -= 2;
         return c / 2 * (t * t * t * t * t + 2) + b;
     }},
    {Ease::InExpo, [](double t, double b, double c,
                      double d) { return t == 0 ? b : c * std::pow(2, 10 * (t / d - 1)) + b; }},
    {Ease::OutExpo, [](double t, double b, double c,
                       double d) { return t == d ? b + c : c * (-std::pow(2, -10 * t / d) + 1) + b; }},
    {Ease::InOutExpo,
     [](double t, double b, double c, double d) {
         // Both ends are special-cased because the exponentials never reach them: at t = 0 the
         // first half would still give c / 2 * 2^-10.
         if (t == 0) return b;
         if (t == d) return b + c;
         if ((t /= d / 2) < 1) return c / 2 * std::pow(2, 10 * (t - 1)) + b;
         // The decrement happens before t is used, so the exponent runs from 0 down to -10 over
         // the second half.
         return c / 2 * (-std::pow(2, -10 * --t) + 2) + b;
     }},
    {Ease::InCirc,
     [](double t, double b, double c, double d) {
         t /= d;
         return -c * (std::sqrt(1 - t * t) - 1) + b;
     }},
    {Ease::OutCirc,
     [](double t, double b, double c, double d) {
         t = t / d - 1;
         return c * std::sqrt(1 - t * t) + b;
     }},
    {Ease::InOutCirc,
     [](double t, double b, double c, double d) {
         if ((t /= d / 2) < 1) return -c / 2 * (std::sqrt(1 - t * t) - 1) + b;
         t -= 2;
         return c / 2 * (std::sqrt(1 - t * t) + 1) + b;
     }},
    {Ease::InBack,
     [](double t, double b, double c, double d) {
         t /= d;
         // The bracket is negative for small t, which makes the dip below the start. At t = 0.2 it
         // is 0.54 - 1.70 = -1.16, and times 0.04 gives about -0.046.
         return c * t * t * ((s + 1) * t - s) + b;
     }},
    {Ease::OutBack,
     [](double t, double b, double c, double d) {
         t = t / d - 1;
         return c * (t * t * ((s + 1) * t + s) + 1) + b;
     }},
    {Ease::InOutBack,
     [](double t, double b, double c, double d) {
         // The in-out form uses a larger overshoot, 1.70158 * 1.525 = 2.5949, in both halves.
         double k = s * 1.525;
         if ((t /= d / 2) < 1) return c / 2 * (t * t * ((k + 1) * t - k)) + b;
         t -= 2;
         return c / 2 * (t * t * ((k + 1) * t + k) + 2) + b;
     }},
    {Ease::InElastic, [](double t, double b, double c, double d) { return InElasticP(t, b, c, d); }},
    {Ease::OutElastic, [](double t, double b, double c, double d) { return OutElasticP(t, b, c, d); }},
    {Ease::InOutElastic, InOutElasticP},
    {Ease::InBounce, InBounceP},
    {Ease::OutBounce, OutBounceP},
    {Ease::InOutBounce,
     [](double t, double b, double c, double d) {
         // Each half runs a full bounce at double speed and half height. The offset passed is 0,
         // since the .5 would otherwise halve b too.
         if (t < d / 2) return InBounceP(t * 2, 0, c, d) * .5 + b;
         return OutBounceP(t * 2 - d, 0, c, d) * .5 + c * .5 + b;
     }},
};

}  // namespace

TEST(EasePenner, EveryEaseMatchesTheClosedFormAtZeroHalfAndOne) {
    ASSERT_EQ(std::size(kRows), 31u);
    for (const Row& row : kRows) {
        SCOPED_TRACE(EaseName(row.ease));
        EXPECT_EQ(Evaluate(row.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(row.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Evaluate(row.ease, 0.5f), row.f(0.5, 0, 1, 1), 1e-5);
        // Checks the reference equations themselves, so a slip in a row is not mistaken for one in
        // the engine.
        EXPECT_NEAR(row.f(0, 0, 1, 1), 0.0, 1e-9);
        EXPECT_NEAR(row.f(1, 0, 1, 1), 1.0, 1e-9);
    }
}

TEST(EasePenner, EveryEaseMatchesTheClosedFormAcrossTheCurve) {
    // Scaled and offset forms too: the normalised curve times c plus b.
    for (const Row& row : kRows) {
        SCOPED_TRACE(EaseName(row.ease));
        for (int i = 1; i < 20; ++i) {
            double t = i / 20.0;
            EXPECT_NEAR(Evaluate(row.ease, static_cast<float>(t)), row.f(t, 0, 1, 1), 2e-5) << "t=" << t;
            // With b = 3, c = 2 and d = 4 the reference runs from 3 to 5 over 4 time units; t =
            // 0.25 becomes time 1, and Linear gives 3.5 on both sides. The tolerance is wider
            // because the error is scaled too.
            EXPECT_NEAR(3.0 + 2.0 * Evaluate(row.ease, static_cast<float>(t)), row.f(t * 4, 3, 2, 4), 1e-4);
        }
    }
}

TEST(EasePenner, KnownMidpointsAndOvershoots) {
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InCubic, 0.5f), 0.125f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::InOutSine, 0.5f), 0.5f, 1e-6f);
    // 2^(10 * (0.5 - 1)) = 2^-5 = 0.03125.
    EXPECT_NEAR(Evaluate(Ease::InExpo, 0.5f), 0.03125f, 1e-6f);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, 0.5f), 0.765625f, 1e-6f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_EQ(kDefaultEase, Ease::OutQuad);
    // Out of range time is clamped.
    EXPECT_EQ(Evaluate(Ease::OutBack, -1.0f), 0.0f);
    EXPECT_EQ(Evaluate(Ease::OutBack, 2.0f), 1.0f);
    // NaN compares false with both bounds, so an ordinary range check alone would let it through;
    // the expected result is the start value.
    EXPECT_EQ(Evaluate(Ease::OutBack, std::nanf("")), 0.0f);
}

TEST(EasePenner, BackOvershootAndElasticAmplitudeAndPeriod) {
    const double k = 3.0;
    double t = 0.3;
    double u = t - 1;
    // Worked through: u = -0.7, u * u = 0.49, 4 * -0.7 + 3 = 0.2, so the expected value is 0.098 +
    // 1 = 1.098.
    EXPECT_NEAR(Evaluate(Ease::OutBack, 0.3f, 3.0f), u * u * ((k + 1) * u + k) + 1, 1e-5);
    // Amplitude comes before period. Both elastic cases use an amplitude above 1, so the reference
    // takes its asin branch, which the table rows never reach.
    EXPECT_NEAR(Evaluate(Ease::InElastic, 0.7f, 2.0f, 0.5f), InElasticP(0.7, 0, 1, 1, 2.0, 0.5), 1e-5);
    EXPECT_NEAR(Evaluate(Ease::OutElastic, 0.2f, 1.5f, 0.2f), OutElasticP(0.2, 0, 1, 1, 1.5, 0.2), 1e-5);
}

TEST(EaseByName, EveryNameRoundTripsAndUnknownNamesFallBack) {
    for (const Row& row : kRows) {
        auto e = EaseFromName(EaseName(row.ease));
        ASSERT_TRUE(e.has_value()) << EaseName(row.ease);
        EXPECT_EQ(*e, row.ease);
    }
    EXPECT_EQ(std::string(EaseName(Ease::OutBack)), "OutBack");
    EXPECT_FALSE(EaseFromName("outback").has_value());
    EXPECT_FALSE(EaseFromName("").has_value());
    // The counter is shared by the whole process, so it is cleared for the exact count of one
    // error below to hold.
    pw::engine::core::Log::ResetCounts();
    EXPECT_EQ(EaseFromNameOr("Wobble", Ease::Linear, "MiniGames/Burger"), Ease::Linear);
    EXPECT_EQ(pw::engine::core::Log::ErrorCount(), 1);
    EXPECT_EQ(EaseFromNameOr("InOutCirc"), Ease::InOutCirc);
}

TEST(EaseCustomCurve, KeyframesInterpolateWithTangents) {
    Curve line = Curve::Linear(0, 0, 1, 1);
    EXPECT_NEAR(line(0.25f), 0.25f, 1e-6f);
    Curve smooth = Curve::EaseInOut(0, 0, 1, 1);
    EXPECT_NEAR(smooth(0.5f), 0.5f, 1e-6f);
    // 3t² - 2t³ at t = 0.25 is 0.1875 - 0.03125 = 0.15625, below the straight line's 0.25.
    EXPECT_NEAR(smooth(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);  // smoothstep
    Curve up;
    up.AddKey(0, 0);
    up.AddKey(1, 0);
    up.AddKey(0.5f, 1);  // inserted in the middle, kept sorted
    ASSERT_EQ(up.keys().size(), 3u);
    EXPECT_EQ(up.keys()[1].time, 0.5f);
    EXPECT_NEAR(up(0.5f), 1.0f, 1e-6f);
    EXPECT_GT(up(0.25f), 0.0f);
    // Outside its keys the curve holds the value of the nearest one, and both outer keys are 0
    // here.
    EXPECT_EQ(up(-3), 0.0f);
    EXPECT_EQ(up(7), 0.0f);
    up.AddKey({0.5f, 2, 0, 0});  // same time replaces
    EXPECT_EQ(up.keys().size(), 3u);
    EXPECT_NEAR(up(0.5f), 2.0f, 1e-6f);
    // A curve without keys yields 0 and does not look for a first key.
    EXPECT_EQ(Curve()(0.3f), 0.0f);
}
