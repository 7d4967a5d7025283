// Deleting and moving the document's records without leaving a current pointer behind.
#include <vector>

#include "model/VordDoc.h"

namespace lumo {

namespace {

// Whether `inner` is `outer` or lies inside it: the unit projects, sub-items and norm rows
// of a project or an item. The walk keeps its own stack, as items nest to any depth.
bool holds(const Record* outer, const Record* inner) {
    if (!outer || !inner) return false;
    if (outer == inner) return true;
    std::vector<const xms*> lists;
    if (const zxm* project = recordCast<zxm>(outer)) lists.push_back(&project->Axm);
    if (const xm* item = recordCast<xm>(outer)) {
        if (item->Ade.indexOf(inner) >= 0) return true;
        lists.push_back(&item->Axm);
    }
    while (!lists.empty()) {
        const xms* list = lists.back();
        lists.pop_back();
        for (const auto& slot : list->items.elements()) {
            const xm* child = recordCast<xm>(slot.get());
            if (!child) continue;
            if (child == inner || child->Ade.indexOf(inner) >= 0) return true;
            lists.push_back(&child->Axm);
        }
    }
    return false;
}

template <class P>
void forget(P*& current, const Record* removed) {
    if (holds(removed, current)) current = nullptr;
}

}  // namespace

void CVordDoc::ForgetCurrent(const Record* record) {
    if (!record) return;
    forget(m_pCurGt, record);
    forget(m_pCurJj, record);
    forget(m_pCurZcb, record);
    forget(m_pCurQfb, record);
    forget(m_pCurZxm, record);
    forget(m_pCurDe, record);
    if (holds(record, m_pCurXm)) {
        m_pCurXm = nullptr;
        m_bItemNodeSelected = false;
    }
}

bool CVordDoc::DeleteSlots(std::vector<std::unique_ptr<Record>>& slots, const void* container, int begin, int end,
                           const HintSink& notify) {
    if (begin < 0 || begin >= end || static_cast<std::size_t>(end) > slots.size()) return false;
    for (int i = begin; i < end; ++i) ForgetCurrent(slots[static_cast<std::size_t>(i)].get());
    if (notify) notify(ChangeHint::removed(end - begin == 1 ? slots[static_cast<std::size_t>(begin)].get() : nullptr,
                                           container));
    // Taken out first and deleted after, so that a record's destructor never sees the
    // array half changed.
    std::vector<std::unique_ptr<Record>> removed(std::make_move_iterator(slots.begin() + begin),
                                                 std::make_move_iterator(slots.begin() + end));
    slots.erase(slots.begin() + begin, slots.begin() + end);
    return true;
}

bool CVordDoc::MoveSlot(std::vector<std::unique_ptr<Record>>& slots, const void* container, int from, int to,
                        const HintSink& notify) {
    const int count = static_cast<int>(slots.size());
    if (from < 0 || to < 0 || from >= count || to >= count || from == to) return false;
    std::unique_ptr<Record> moving = std::move(slots[static_cast<std::size_t>(from)]);
    slots.erase(slots.begin() + from);
    slots.insert(slots.begin() + to, std::move(moving));
    if (notify) notify(ChangeHint::moved(container));
    return true;
}

bool CVordDoc::MoveNorm(xm& item, int index, bool up, const HintSink& notify) {
    const int other = up ? index - 1 : index + 1;
    de* const here = item.Ade.at(index);
    de* const there = item.Ade.at(other);
    if (!(up ? item.MoveNormUp(index) : item.MoveNormDown(index))) return false;
    // Rows of the norm class exchange their contents and stay in place; other slots change
    // places themselves, and a pointer to one stays on it.
    if (here && there) {
        if (m_pCurDe == here) m_pCurDe = there;
        else if (m_pCurDe == there) m_pCurDe = here;
    }
    if (notify) notify(ChangeHint::moved(&item.Ade));
    return true;
}

}  // namespace lumo
