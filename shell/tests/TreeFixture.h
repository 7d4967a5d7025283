// A small budget for the tree's tests, and a tree over it that records what it was told.
//
//   装材列表: 表甲 (id 5), 表乙 (id 2)
//   费率列表: 方案一 (id 1), 方案二 (id 3)
//   工程概预算:
//     一、本体工程 (id 1)
//       1 基础 (id 10, category 2)
//         1.1 开挖 (id 11, category 0; norm rows 100, 101)
//         1.2 回填 (id 12, category 3)
//       2 杆塔 (id 13, category 1, not summed)
//     二、[∑]辅助工程 (id 2, not computed; formula)
//       1 运输 (id 14, category 2)
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "model/VordDoc.h"
#include "shell/NavTree.h"

namespace lumo::shell::test {

inline xm* addItem(ObjArray<xm>& list, int id, const char* xh, const char* name, int category, int notSummed = 0) {
    auto item = std::make_unique<xm>(id, name);
    item->xh = xh;
    item->lb = category;
    item->bjs = notSummed;
    return list.add(std::move(item));
}

inline void fillTreeBudget(CVordDoc& doc) {
    doc.SetTitle("测试预算");
    auto table = [&](int id, const char* name) {
        auto t = std::make_unique<Zcb>();
        t->id = id;
        t->mc = name;
        return doc.m_aZcb.add(std::move(t));
    };
    table(5, "表甲");
    table(2, "表乙");
    doc.m_aQfb.add(std::make_unique<qfb>(1, "方案一"));
    doc.m_aQfb.add(std::make_unique<qfb>(3, "方案二"));

    auto* body = doc.ZXMArray.add(std::make_unique<zxm>(1, "一", "本体工程", 0, ""));
    xm* base = addItem(body->Axm.items, 10, "1", "基础", 2);
    xm* dig = addItem(base->Axm.items, 11, "1.1", "开挖", 0);
    dig->Ade.add(std::make_unique<de>(100, "YX1-1", "人工挖土"));
    dig->Ade.add(std::make_unique<de>(101, "YX1-2", "机械挖土"));
    addItem(base->Axm.items, 12, "1.2", "回填", 3);
    addItem(body->Axm.items, 13, "2", "杆塔", 1, 1);
    auto* aux = doc.ZXMArray.add(std::make_unique<zxm>(2, "二", "辅助工程", 1, "本体工程*0.1"));
    aux->bjs = 1;
    addItem(aux->Axm.items, 14, "1", "运输", 2);
    doc.m_nNextZcbId = 1;
    doc.m_nNextQfbId = 1;
    doc.m_nNextZxmId = 1;
    doc.m_nNextXmId = 1;
    doc.m_nNextDeId = 1;
}

// Records every notice, as text, and keeps the shown rows in step the way a model would.
class RecordingObserver : public NavTreeObserver {
public:
    void beginInsert(TreeNode* parent, int first, int last) override {
        log.push_back("insert " + parent->text() + " " + std::to_string(first) + "-" + std::to_string(last));
    }
    void endInsert() override {}
    void beginRemove(TreeNode* parent, int first, int last) override {
        log.push_back("remove " + parent->text() + " " + std::to_string(first) + "-" + std::to_string(last));
    }
    void endRemove() override {}
    void beginReset() override { log.push_back("reset"); }
    void endReset() override { log.push_back("reset done"); }
    void nodeChanged(TreeNode* node) override { log.push_back("changed " + node->text()); }
    void nodeExpanded(TreeNode* node) override { log.push_back("expanded " + node->text()); }
    void selectionMoved(TreeNode*, TreeNode* now) override {
        log.push_back("selected " + (now ? now->text() : std::string("none")));
    }
    void dropHighlightMoved(TreeNode*, TreeNode*) override {}

    std::vector<std::string> log;
};

// A tree that records the nodes whose views it was asked to show.
class TestTree : public NavTree {
public:
    std::vector<std::string> shown;

protected:
    void onSelchanged(TreeNode* node) override { shown.push_back(node->text()); }
};

// The captions of a node's children, in order.
inline std::vector<std::string> captions(const TreeNode* node) {
    std::vector<std::string> result;
    for (int i = 0; node && i < node->childCount(); ++i) result.push_back(node->child(i)->text());
    return result;
}

}  // namespace lumo::shell::test
