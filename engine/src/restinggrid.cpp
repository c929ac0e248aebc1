/*
 * Files boxes by the horizontal cells they span, with one layer per group, so height plays no part
 * in the filing. Coordinates are stored with the group's childShift taken off, so an entry stays
 * correctly filed when its box and group shift by the same amount. A slot indexes entries_, and
 * each entry remembers its layer and cell range, which is how move and remove find its lists
 * again.
 */
#include "restinggrid.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {

std::int64_t RestingGrid::cellOf(double x) {
    const double c = std::floor(x / kCellPoints);
    // The clamp keeps the cast within int64 range; converting a double outside it is undefined.
    if (!(c > -1e15)) return static_cast<std::int64_t>(-1e15);  // NaN too
    return static_cast<std::int64_t>(std::min(c, 1e15));
}

// Entries hold layer indexes, so layers are reused once empty but not erased.
std::size_t RestingGrid::layerOf(const Group* group) {
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].group == group) return i;
    for (std::size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i].count == 0) {  // a group that has none left may be gone: its place is free
            layers_[i] = Layer{};
            layers_[i].group = group;
            return i;
        }
    layers_.push_back(Layer{});
    layers_.back().group = group;
    return layers_.size() - 1;
}

RestingGrid::Slot RestingGrid::add(PhysicsBody* body, const Group* group, const Box& box) {
    Slot slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        slot = static_cast<Slot>(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.body = body;
    e.layer = layerOf(group);
    Layer& layer = layers_[e.layer];
    const double shift = group ? group->childShift() : 0;
    e.box = {box.minX - shift, box.minY, box.maxX - shift, box.maxY};
    e.firstCell = cellOf(e.box.minX);
    e.lastCell = cellOf(e.box.maxX);
    // Cells 3 to 5 differ by 2 yet fill three lists. Wide entries go in one list instead, which
    // bounds the loop below even for infinite boxes.
    e.wide = e.lastCell - e.firstCell > kWideCells;
    e.pass = 0;
    ++layer.count;
    if (e.wide) layer.wide.push_back(slot);
    else
        for (std::int64_t c = e.firstCell; c <= e.lastCell; ++c) layer.cells[c].push_back(slot);
    return slot;
}

RestingGrid::Slot RestingGrid::move(Slot slot, PhysicsBody* body, const Group* group, const Box& box) {
    if (slot < entries_.size() && entries_[slot].body == body) {
        Entry& e = entries_[slot];
        const double shift = group ? group->childShift() : 0;
        const Box at{box.minX - shift, box.minY, box.maxX - shift, box.maxY};
        // With the cell range unchanged, the lists are already right and only the box needs
        // updating.
        if (layers_[e.layer].group == group && cellOf(at.minX) == e.firstCell &&
            cellOf(at.maxX) == e.lastCell) {
            e.box = at;
            return slot;
        }
    }
    // A live slot is freed last and add pops it straight back, so its number survives.
    remove(slot);
    return add(body, group, box);
}

// Order is not kept: dropping 4 from 4, 7, 9 leaves 9, 7.
void RestingGrid::drop(std::vector<Slot>& list, Slot slot) {
    auto it = std::find(list.begin(), list.end(), slot);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

void RestingGrid::remove(Slot slot) {
    if (slot >= entries_.size() || !entries_[slot].body) return;
    Entry& e = entries_[slot];
    Layer& layer = layers_[e.layer];
    if (e.wide) {
        drop(layer.wide, slot);
    } else {
        for (std::int64_t c = e.firstCell; c <= e.lastCell; ++c) {
            auto it = layer.cells.find(c);
            if (it == layer.cells.end()) continue;
            drop(it->second, slot);
            if (it->second.empty()) layer.cells.erase(it);
        }
    }
    --layer.count;
    // The null body marks the slot free, so a repeated remove cannot put it in free_ twice.
    e.body = nullptr;
    free_.push_back(slot);
}

}  // namespace engine::detail
