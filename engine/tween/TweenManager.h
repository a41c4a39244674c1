// The tween engine: a pool of tween and sequence records stepped once a frame in the engine's tween
// phase (after routines). Records are reused, so making and killing tweens does not grow memory;
// handles find their record by slot and serial, so a stale handle finds nothing. The records live
// side by side in blocks that never move, so a sequence and the tweens made with it sit together
// and a record stays put while callbacks make new ones.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

namespace pw::engine::tween {

class TweenManager : public core::Service {
public:
    TweenManager();
    ~TweenManager() override;

    // The current engine's tween manager (made on first use); without an engine a process-wide one
    // that only moves when Update is called.
    static TweenManager& Instance();

    void Step(core::Phase phase) override;
    bool Wants(core::Phase phase) const override { return phase == core::Phase::Tweens; }
    // Advances every playing top-level tween by `delta` (game time) or `unscaledDelta` (real time).
    void Update(double delta, double unscaledDelta);

    int ActiveCount() const;  // live top-level tweens and sequences
    int PlayingCount() const;
    int PoolSize() const { return static_cast<int>(count_); }  // records ever made
    void Clear();                                              // kills everything without callbacks

    // Internal to the tween sources (TweenRecord.h defines these).
    struct Record;
    struct Extras;
    struct Item;
    class Runner;
    struct DepthGuard;
    Record* Find(TweenId id) const;  // null when its slot was freed or reused
    Extras& ExtrasOf(const Record& r) const;
    Record& Allocate();
    void Kill(Record& r, bool fireKill);
    void MarkNested(Record& r);  // now owned by a sequence: it leaves active_ at the next compaction
    template <class F>
    int ForTarget(const core::Object* target, F&& fn);  // `fn(TweenId)` per live top-level tween

private:
    void Release();  // returns dead slots to the free list when no callback is running
    void CompactActive();

    static constexpr uint32_t kBlockShift = 7;  // 128 records a block
    static constexpr uint32_t kBlockMask = (1u << kBlockShift) - 1;
    Record& At(uint32_t slot) const;

    std::vector<std::unique_ptr<Record[]>> blocks_;
    std::vector<std::unique_ptr<Extras[]>> extraBlocks_;  // each record's extras, by slot
    uint32_t count_ = 0;           // slots ever handed out
    std::vector<uint32_t> free_;   // reusable slots
    std::vector<uint32_t> dying_;  // killed while callbacks ran; freed afterwards
    std::vector<TweenId> active_;  // top-level records in creation order
    int deadInActive_ = 0;         // entries of active_ that are dead or nested
    int depth_ = 0;                // nesting of running callbacks / steps
    uint64_t clears_ = 0;          // Clear calls so far; a pass stops at one
    static inline uint64_t nextSerial_ = 1;
    static inline TweenManager* cached_ = nullptr;
    static inline core::Engine* cachedEngine_ = nullptr;
};

}  // namespace pw::engine::tween
