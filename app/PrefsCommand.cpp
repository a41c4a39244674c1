// piecewise prefs list|get|set|delete: looks at and mends the store without a SQLite shell.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/Commands.h"
#include "app/Options.h"
#include "app/Setup.h"
#include "engine/store/Store.h"

namespace pw::app {

namespace {

using engine::store::Store;
using engine::store::StoreValue;

// Lists, prints, sets or removes single entries of the preference store, one action per run. Run
// reads the words and options first and checks the action, the argument count and the type option.
// For a set it then turns the text into a typed value through AsInt and AsFloat. The store is
// opened only after all of that, so a usage error ends the run before the store is touched.
// Results go to stdout and failures to stderr, with exit code 1 for a missing key or a failed
// change.
const CommandUsage kUsage{
    "prefs",
    "usage: piecewise prefs list [--store PATH]\n"
    "       piecewise prefs get KEY [--store PATH]\n"
    "       piecewise prefs set KEY VALUE [--int|--float|--text] [--store PATH]\n"
    "       piecewise prefs delete KEY [--store PATH]\n"
    "\n"
    "Looks at and changes the game's stored values (default store: $XDG_DATA_HOME/piecewise/prefs.sqlite).\n"
    "  list      every key: its type (int, float, text), its name and its value, tab separated\n"
    "  get       prints the value stored under KEY (exit 1 when there is none)\n"
    "  set       stores VALUE under KEY: as an int when it reads as an integer, else as a float when it\n"
    "            reads as a number, else as text; --int, --float or --text force the type\n"
    "  delete    removes KEY (exit 1 when there is none)\n"
    "  --        ends the options (for a VALUE that begins with --)\n"};

const char* TypeName(const StoreValue& v) {
    if (std::holds_alternative<int64_t>(v)) return "int";
    if (std::holds_alternative<double>(v)) return "float";
    return "text";
}

// std::from_chars takes no leading '+', so it is stepped over here. The whole text must be used
// up: "12abc" stops at 'a', before the end, and gives nullopt, as does empty text.
// 9223372036854775808 is one above the int64_t range and is refused too, not clamped.
std::optional<int64_t> AsInt(const std::string& s) {
    int64_t v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v);
    if (b == e || ec != std::errc() || p != e) return std::nullopt;
    return v;
}

// Takes fixed and exponent forms, so "1e3" gives 1000, and the decimal point is '.' in every
// locale. from_chars also reads "inf" and "nan"; the isfinite test turns those away, so without a
// forced type they are stored as text.
std::optional<double> AsFloat(const std::string& s) {
    double v = 0;
    const char* b = s.data();
    const char* e = s.data() + s.size();
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, v, std::chars_format::general);
    if (b == e || ec != std::errc() || p != e || !std::isfinite(v)) return std::nullopt;
    return v;
}

int Run(int argc, char** argv) {
    Options options;
    std::vector<std::string> args;
    // Holds the type option as it was spelled, or stays empty when none was given. Repeating the
    // same option is accepted; two different ones are an error.
    std::string forced;
    auto status =
        ReadCommandWords(argc, argv, kUsage, args, [&](const std::string& a, const OptionValue& value) {
            if (a == "--store") {
                const char* path = value();
                if (!path) return std::string("--store needs a path");
                options.store = path;
            } else if (a == "--int" || a == "--float" || a == "--text") {
                if (!forced.empty() && forced != a)
                    return std::string("give one of --int, --float and --text");
                forced = a;
            } else {
                return "unknown option '" + a + "'";
            }
            return std::string();
        });
    if (status) return *status;
    if (args.empty()) return kUsage.Error("say what to do: list, get, set or delete");
    const std::string& verb = args[0];
    // The counts include the action word itself: "set KEY VALUE" makes 3. Zero marks an unknown
    // action. Once the count matches, args[1] and args[2] can be read below without further
    // checks.
    size_t want = verb == "list" ? 1 : verb == "set" ? 3 : (verb == "get" || verb == "delete") ? 2 : 0;
    if (want == 0) return kUsage.Error("unknown action '" + verb + "'");
    if (args.size() != want) return kUsage.Error("wrong number of arguments for '" + verb + "'");
    if (!forced.empty() && verb != "set") return kUsage.Error(forced + " goes with set only");

    std::optional<StoreValue> value;
    if (verb == "set") {
        const std::string& text = args[2];
        if (forced == "--int") {
            auto i = AsInt(text);
            if (!i) return kUsage.Error("'" + text + "' is not an integer");
            value = *i;
        } else if (forced == "--float") {
            auto f = AsFloat(text);
            if (!f) return kUsage.Error("'" + text + "' is not a number");
            value = *f;
        } else if (forced == "--text") {
            value = text;
        } else if (auto i = AsInt(text)) {
            // The integer reading goes first because AsFloat would accept "42" as well. A whole
            // number too large for int64_t falls through to the float branch.
            value = *i;
        } else if (auto f = AsFloat(text)) {
            value = *f;
        } else {
            value = text;
        }
    }

    std::string error;
    auto store = OpenGameStore(options, error, false);
    if (!store) {
        std::fprintf(stderr, "piecewise prefs: %s\n", error.c_str());
        return 1;
    }
    if (verb == "list") {
        for (auto& [key, v] : store->List())
            std::printf("%s\t%s\t%s\n", TypeName(v), key.c_str(), Store::ToText(v).c_str());
        return 0;
    }
    const std::string& key = args[1];
    if (verb == "get") {
        auto v = store->Get(key);
        if (!v) {
            std::fprintf(stderr, "piecewise prefs: no value is stored under '%s'\n", key.c_str());
            return 1;
        }
        std::printf("%s\n", Store::ToText(*v).c_str());
        return 0;
    }
    // The value is filled on every path that gets here with set, so it can be dereferenced.
    if (verb == "set") return store->Set(key, *value) ? 0 : 1;
    // Only delete is left at this point. Asking for the key first gives a missing key its own
    // message; a delete that fails afterwards just returns 1.
    if (!store->HasKey(key)) {
        std::fprintf(stderr, "piecewise prefs: no value is stored under '%s'\n", key.c_str());
        return 1;
    }
    return store->DeleteKey(key) ? 0 : 1;
}

CommandRegistrar registrar(Command{"prefs", "list, get, set or delete stored values", Run});

}  // namespace

}  // namespace pw::app
