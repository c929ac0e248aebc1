#pragma once
// The resting static bodies by where they stand about their group, in cells along x. The scroll
// shifts a group's children at once (Group::shiftChildren) without moving anything here, so the
// bodies a moving body may reach are found in the few cells near it, however long the level.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/physics.h"

namespace engine::detail {

class RestingGrid {
public:
    using Slot = std::uint32_t;
    static constexpr Slot kNone = ~Slot{0};

    // A body resting in `group`'s children (nullptr: no parent) with `box` in the group's
    // coordinates as its children stand now.
    Slot add(PhysicsBody* body, const Group* group, const Box& box);
    void remove(Slot slot);
    // The body at `slot` stands elsewhere now (as add takes it); its slot stays when it keeps its
    // group and cells (a body moved up or down).
    Slot move(Slot slot, PhysicsBody* body, const Group* group, const Box& box);
    std::size_t size() const { return entries_.size() - free_.size(); }

    // Every resting body whose box overlaps `box` (in the coordinates the world's bodies share),
    // once per pass; a pass is begun by beginPass(). fn must not add or remove anything.
    void beginPass() { ++pass_; }
    template <typename Fn>
    void visit(const Box& box, Fn&& fn);

    // Every resting body, in no particular order.
    template <typename Fn>
    void each(Fn&& fn) const {
        for (const Entry& e : entries_)
            if (e.body) fn(e.body);
    }

private:
    struct Entry {
        PhysicsBody* body = nullptr;  // nullptr: a free slot
        std::size_t layer = 0;
        Box box;  // about the group's unshifted children
        std::int64_t firstCell = 0, lastCell = 0;
        bool wide = false;
        std::uint32_t pass = 0;
    };
    // The cells of one group; a box wider than kWideCells cells is looked at in every pass.
    struct Layer {
        const Group* group = nullptr;
        std::size_t count = 0;
        std::unordered_map<std::int64_t, std::vector<Slot>> cells;
        std::vector<Slot> wide;
    };
    static constexpr double kCellPoints = 256;
    static constexpr std::int64_t kWideCells = 32;
    static std::int64_t cellOf(double x);
    std::size_t layerOf(const Group* group);
    static void drop(std::vector<Slot>& list, Slot slot);

    std::vector<Entry> entries_;
    std::vector<Slot> free_;
    std::vector<Layer> layers_;
    std::uint32_t pass_ = 0;
};

template <typename Fn>
void RestingGrid::visit(const Box& box, Fn&& fn) {
    for (Layer& layer : layers_) {
        if (layer.count == 0) continue;
        const double shift = layer.group ? layer.group->childShift() : 0;
        const Box at{box.minX - shift, box.minY, box.maxX - shift, box.maxY};
        auto look = [&](Slot s) {
            Entry& e = entries_[s];
            if (e.pass == pass_ || !e.box.overlaps(at)) return;
            e.pass = pass_;
            fn(e.body);
        };
        for (Slot s : layer.wide) look(s);
        const std::int64_t first = cellOf(at.minX), last = cellOf(at.maxX);
        if (last - first > static_cast<std::int64_t>(layer.cells.size())) {
            for (auto& [cell, slots] : layer.cells)
                for (Slot s : slots) look(s);
            continue;
        }
        for (std::int64_t c = first; c <= last; ++c) {
            auto it = layer.cells.find(c);
            if (it == layer.cells.end()) continue;
            for (Slot s : it->second) look(s);
        }
    }
}

}  // namespace engine::detail
