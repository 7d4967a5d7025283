#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "model/Archive.h"
#include "model/Json.h"
#include "model/RecordClasses.h"
#include "model/tests/ExpectedBytes.h"

namespace lumo {
namespace {

// A record with one field of each kind, registered only for these tests.
class TestItem : public Record {
    LUMO_DECLARE_RECORD(TestItem)
public:
    int id = 0;
    std::string name;
    double amount = 0;
    float weight = 0;
    std::uint16_t word = 0;
    std::vector<float> values;
    ObjArray<TestItem> children;

    void Serialize(Archive& ar) override {
        ar.io("id", id);
        ar.io("name", name);
        ar.io("amount", amount);
        ar.io("weight", weight);
        ar.io("word", word);
        ar.io("values", values);
        ar.io("children", children);
    }
};
LUMO_IMPLEMENT_RECORD(TestItem, "TestItem", 0, false)

class TestVersioned : public Record {
    LUMO_DECLARE_RECORD(TestVersioned)
public:
    int seenSchema = -2;
    void Serialize(Archive& ar) override {
        if (ar.IsLoading()) seenSchema = ar.GetObjectSchema();
    }
};
LUMO_IMPLEMENT_RECORD(TestVersioned, "TestVersioned", 3, true)

class ArchiveTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RecordRegistry::addForTesting(&TestItem::classInfo);
        RecordRegistry::addForTesting(&TestVersioned::classInfo);
    }
};

using testing::hex;

std::string storedString(const std::string& s) {
    Archive ar = Archive::forStoring();
    ar.writeString(s);
    return ar.takeBytes();
}

TEST_F(ArchiveTest, StringLengthPrefixes) {
    struct Case {
        std::size_t length;
        std::string prefix;
    } cases[] = {
        {0, std::string("\x00", 1)},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {65533, "\xFF\xFD\xFF"},
        {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const auto& c : cases) {
        std::string bytes = storedString(std::string(c.length, 'x'));
        ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
        EXPECT_EQ(hex(bytes.substr(0, c.prefix.size())), hex(c.prefix)) << c.length;
        Archive in = Archive::forLoading(bytes);
        EXPECT_EQ(in.readString().size(), c.length);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

// The prefix follows the length in GBK bytes, also where the UTF-8 text is longer than a
// one-byte length holds, and a text behind other fields leaves them as they are.
TEST_F(ArchiveTest, GbkLengthChoosesThePrefix) {
    auto repeated = [](const char* text, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += text;
        return out;
    };
    struct Case {
        std::string text;
        std::size_t gbkLength;
        std::string prefix;
    } cases[] = {
        {repeated("线", 127), 254, "\xFE"},                      // 381 bytes of UTF-8
        {repeated("线", 127) + "x", 255, std::string("\xFF\xFF\x00", 3)},
        {repeated("线", 32766) + "x", 65533, "\xFF\xFD\xFF"},
        {repeated("线", 32767), 65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const auto& c : cases) {
        Archive ar = Archive::forStoring();
        ar.writeInt(0x01020304);
        ar.writeString(c.text);
        ar.writeWord(0x0506);
        const std::string bytes = ar.takeBytes();
        ASSERT_EQ(bytes.size(), 4 + c.prefix.size() + c.gbkLength + 2) << c.gbkLength;
        EXPECT_EQ(hex(bytes.substr(0, 4 + c.prefix.size())), hex("\x04\x03\x02\x01" + c.prefix)) << c.gbkLength;
        Archive in = Archive::forLoading(bytes);
        EXPECT_EQ(in.readInt(), 0x01020304);
        EXPECT_EQ(in.readString(), c.text) << c.gbkLength;
        EXPECT_EQ(in.readWord(), 0x0506);
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST_F(ArchiveTest, StringLengthCountsGbkBytes) {
    std::string bytes = storedString("线路");
    EXPECT_EQ(hex(bytes), "04 CF DF C2 B7");
    Archive in = Archive::forLoading(bytes);
    EXPECT_EQ(in.readString(), "线路");
}

TEST_F(ArchiveTest, CountPrefixes) {
    for (auto [count, expected] : {std::pair{65534u, "FE FF"}, std::pair{65535u, "FF FF FF FF 00 00"},
                                   std::pair{70000u, "FF FF 70 11 01 00"}}) {
        Archive ar = Archive::forStoring();
        ar.writeCount(count);
        EXPECT_EQ(hex(ar.bytes()), expected);
        Archive in = Archive::forLoading(ar.bytes());
        EXPECT_EQ(in.readCount(), count);
    }
}

TEST_F(ArchiveTest, FirstAndSecondObjectOfAClass) {
    TestItem a, b;
    a.id = 7;
    Archive ar = Archive::forStoring();
    ar.writeObject(&a);
    std::size_t first = ar.bytes().size();
    ar.writeObject(&b);
    ar.writeObject(&a);  // already written: a back reference
    ar.writeObject(nullptr);
    const std::string& bytes = ar.bytes();
    // New class tag, schema 0, name length 8, name; then the fields.
    EXPECT_EQ(hex(bytes.substr(0, 14)), "FF FF 00 00 08 00 54 65 73 74 49 74 65 6D");
    EXPECT_EQ(hex(bytes.substr(14, 4)), "07 00 00 00");
    // The class took index 1, the first object 2: the second object is 0x8000 | 1 and
    // takes index 3; the back reference to the first object is the word 2.
    EXPECT_EQ(hex(bytes.substr(first, 2)), "01 80");
    EXPECT_EQ(hex(bytes.substr(bytes.size() - 4)), "02 00 00 00");
}

// Back references to objects written before and after the first one: each names the
// index its object took.
TEST_F(ArchiveTest, BackReferencesNameTheIndexOfTheirObject) {
    TestItem a, b, c;
    Archive ar = Archive::forStoring();
    ar.writeObject(&a);  // class 1, object 2
    ar.writeObject(&b);  // object 3
    ar.writeObject(&a);
    std::size_t before = ar.bytes().size();
    ar.writeObject(&c);  // object 4
    std::size_t after = ar.bytes().size();
    ar.writeObject(&c);
    ar.writeObject(&b);
    ar.writeObject(&a);
    const std::string& bytes = ar.bytes();
    EXPECT_EQ(hex(bytes.substr(before - 2, 2)), "02 00");
    EXPECT_EQ(hex(bytes.substr(before, 2)), "01 80");
    EXPECT_EQ(hex(bytes.substr(after)), "04 00 03 00 02 00");
}

TEST_F(ArchiveTest, IndexesPastTheShortForm) {
    // Enough objects that later class and object indexes need the 0x7FFF form.
    TestItem root;
    for (int i = 0; i < 0x7FFF; ++i) root.children.add(std::make_unique<TestItem>());
    TestVersioned late1, late2;
    Archive ar = Archive::forStoring();
    ar.writeObject(&root);
    std::size_t before = ar.bytes().size();
    // Indexes so far: the class 1, the root 2, the children 3 to 0x8001.
    ar.writeObject(&late1);  // a new class: always 0xFFFF; class 0x8002, object 0x8003
    ar.writeObject(&late2);  // its class index is past 0x7FFE
    ar.writeObject(&late1);  // a back reference past 0x7FFE
    std::string tail = ar.bytes().substr(before);
    EXPECT_EQ(hex(tail.substr(0, 2)), "FF FF");
    std::size_t afterFirst = 2 + 2 + 2 + 13;
    EXPECT_EQ(hex(tail.substr(afterFirst)), "FF 7F 02 80 00 80 FF 7F 03 80 00 00");

    // The reader follows the long class form; a back reference is refused (one owner only).
    Archive in = Archive::forLoading(ar.bytes());
    auto back = in.readObject();
    ASSERT_TRUE(recordCast<TestItem>(back.get()));
    EXPECT_EQ(recordCast<TestItem>(back.get())->children.size(), 0x7FFFu);
    EXPECT_TRUE(in.readObject());
    EXPECT_TRUE(in.readObject());
    try {
        in.readObject();
        FAIL() << "a second owner was accepted";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::BadIndex);
    }
}

std::unique_ptr<TestItem> sampleTree() {
    auto root = std::make_unique<TestItem>();
    root->id = 1;
    root->name = "基础";
    root->amount = 2.5;
    root->weight = 1.25f;
    root->word = 0xBEEF;
    root->values = {1.f, 2.f};
    auto child = std::make_unique<TestItem>();
    child->id = 2;
    child->name = "拉线";
    root->children.add(std::move(child));
    root->children.addRaw(nullptr);
    return root;
}

TEST_F(ArchiveTest, LoadThenStoreGivesTheSameBytes) {
    auto root = sampleTree();
    Archive out = Archive::forStoring();
    out.writeObject(root.get());
    Archive in = Archive::forLoading(out.bytes());
    auto loaded = in.readObject();
    Archive again = Archive::forStoring();
    again.writeObject(loaded.get());
    EXPECT_EQ(hex(again.bytes()), hex(out.bytes()));
    auto* item = recordCast<TestItem>(loaded.get());
    ASSERT_TRUE(item);
    EXPECT_EQ(item->name, "基础");
    EXPECT_EQ(item->children.at(0)->name, "拉线");
    EXPECT_EQ(item->children.at(1), nullptr);
}

TEST_F(ArchiveTest, FileReaderMatchesMemoryReader) {
    auto root = sampleTree();
    root->name = std::string(100000, 'n');  // longer than one read block
    // Many blocks' worth of fields of varied lengths, so that fields and texts straddle the
    // ends of blocks, and one more text longer than a block among them.
    for (int i = 0; i < 3000; ++i) {
        auto child = std::make_unique<TestItem>();
        child->id = i;
        child->name = std::string(static_cast<std::size_t>(i % 300), static_cast<char>('a' + i % 26)) + "线";
        if (i == 1500) child->name = std::string(70000, 'x');
        child->amount = i * 0.5;
        root->children.add(std::move(child));
    }
    Archive out = Archive::forStoring();
    out.writeObject(root.get());
    std::FILE* f = std::tmpfile();
    ASSERT_TRUE(f);
    std::fwrite(out.bytes().data(), 1, out.bytes().size(), f);
    std::rewind(f);
    Archive in = Archive::forLoadingFile(f);
    auto loaded = in.readObject();
    std::fclose(f);
    Archive again = Archive::forStoring();
    again.writeObject(loaded.get());
    EXPECT_EQ(again.bytes(), out.bytes());
}

TEST_F(ArchiveTest, StoringToASinkGivesTheSameBytesInBlocks) {
    auto root = sampleTree();
    for (int i = 0; i < 3000; ++i) {
        auto child = std::make_unique<TestItem>();
        child->name = "第" + std::to_string(i) + "基杆塔";
        root->children.add(std::move(child));
    }
    // Texts longer than a small block, with the one-, three- and seven-byte length prefixes.
    for (std::size_t pieces : {50u, 150u, 35000u}) {
        auto child = std::make_unique<TestItem>();
        for (std::size_t k = 0; k < pieces; ++k) child->name += k % 2 ? "塔" : "a\xC3\xA9";
        root->children.add(std::move(child));
    }
    Archive whole = Archive::forStoring();
    whole.writeObject(root.get());

    // Through the sink that looks at the bytes, and through blocks of a small size that the
    // sink swaps for others, as a writer thread does.
    std::vector<std::string> blocks;
    Archive streamed = Archive::forStoringTo([&](std::string_view b) { blocks.emplace_back(b); });
    streamed.writeObject(root.get());
    streamed.flush();
    EXPECT_GT(blocks.size(), 1u);  // handed over while it was written
    std::string joined;
    for (const std::string& b : blocks) joined += b;
    EXPECT_EQ(joined, whole.bytes());

    for (std::size_t blockSize : {64u, 1000u}) {
        std::string swapped;
        std::size_t count = 0;
        std::string spare(3, 'x');  // what the sink hands back holds bytes of its own
        Archive small = Archive::forStoringBlocks(
            [&](std::string& block) {
                swapped += block;
                ++count;
                std::swap(block, spare);
            },
            blockSize);
        small.writeObject(root.get());
        small.flush();
        EXPECT_GT(count, whole.bytes().size() / blockSize / 2) << blockSize;
        EXPECT_EQ(swapped, whole.bytes()) << blockSize;
    }
}

ArchiveError::Kind readError(const std::string& bytes) {
    try {
        Archive in = Archive::forLoading(bytes);
        in.readObject();
    } catch (const ArchiveError& e) {
        return e.kind();
    }
    ADD_FAILURE() << "no error for " << hex(bytes);
    return ArchiveError::Kind::TooDeep;
}

TEST_F(ArchiveTest, ReadErrors) {
    using K = ArchiveError::Kind;
    EXPECT_EQ(readError(std::string("\xFF\xFF\x00\x00\x07\x00Unknown", 13)), K::BadClass);
    EXPECT_EQ(readError(std::string("\xFF\xFF\x00\x00\x40\x00", 6) + std::string(64, 'A')), K::BadClass);
    EXPECT_EQ(readError(std::string("\xFF\xFF\x01\x00\x08\x00TestItem", 14)), K::BadSchema);
    EXPECT_EQ(readError(std::string("\x05\x00", 2)), K::BadIndex);  // nothing read yet
    EXPECT_EQ(readError(std::string("\x01\x80", 2)), K::BadIndex);  // no class 1
    EXPECT_EQ(readError(std::string("\xFF\xFF\x00\x00\x08\x00TestIt", 12)), K::EndOfFile);
    // A count far beyond the bytes that follow is refused before anything is allocated.
    std::string hugeCount("\xFF\xFF\x00\x00\x08\x00TestItem"
                          "\x00\x00\x00\x00" "\x00" "\x00\x00\x00\x00\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x00\x00"
                          "\xFF\xFF\xFF\xFF\xFF\x7F", 14 + 4 + 1 + 8 + 4 + 2 + 6);
    EXPECT_EQ(readError(hugeCount), K::EndOfFile);
}

// The unknown class name comes from the file: the message stays one line and the escape
// that would start a terminal sequence shows as text.
TEST_F(ArchiveTest, UnknownClassNameIsShownEscaped) {
    const std::string name = "Bad\nName\x1b[2J";
    std::string bytes("\xFF\xFF\x00\x00", 4);
    bytes += static_cast<char>(name.size());
    bytes += '\0';
    bytes += name;
    try {
        Archive in = Archive::forLoading(bytes);
        in.readObject();
        ADD_FAILURE() << "no error";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::BadClass);
        EXPECT_EQ(std::string(e.what()), "数据中有本程序不认识的记录类“Bad\\x0aName\\x1b[2J”。");
    }
}

TEST_F(ArchiveTest, VersionableClassSeesTheStoredSchema) {
    std::string bytes("\xFF\xFF\x09\x00\x0D\x00TestVersioned", 19);
    Archive in = Archive::forLoading(bytes);
    auto r = in.readObject();
    EXPECT_EQ(recordCast<TestVersioned>(r.get())->seenSchema, 9);
}

TEST_F(ArchiveTest, NestingHasALimit) {
    // Each level: the class (first time) or class reference, then fields up to children.
    std::string level0("\xFF\xFF\x00\x00\x08\x00TestItem", 14);
    std::string fields("\x00\x00\x00\x00" "\x00" "\x00\x00\x00\x00\x00\x00\x00\x00" "\x00\x00\x00\x00" "\x00\x00"
                       "\x00\x00" "\x01\x00", 4 + 1 + 8 + 4 + 2 + 2 + 2);
    std::string bytes = level0 + fields;
    for (int i = 0; i < Archive::kMaxDepth + 5; ++i) bytes += std::string("\x01\x80", 2) + fields;
    EXPECT_EQ(readError(bytes), ArchiveError::Kind::TooDeep);
}

TEST_F(ArchiveTest, RecordsTooDeepToReadAreNotStored) {
    auto build = [](int levels) {
        auto root = std::make_unique<TestItem>();
        TestItem* leaf = root.get();
        for (int i = 1; i < levels; ++i) leaf = leaf->children.add(std::make_unique<TestItem>());
        return root;
    };
    auto deepest = build(Archive::kMaxDepth);
    Archive ok = Archive::forStoring();
    ok.writeObject(deepest.get());
    Archive in = Archive::forLoading(ok.bytes());
    EXPECT_TRUE(in.readObject());

    auto tooDeep = build(Archive::kMaxDepth + 1);
    Archive out = Archive::forStoring();
    try {
        out.writeObject(tooDeep.get());
        FAIL() << "stored records that cannot be read back";
    } catch (const ArchiveError& e) {
        EXPECT_EQ(e.kind(), ArchiveError::Kind::TooDeep);
    }
}

TEST_F(ArchiveTest, TruncationAtEveryOffsetFailsCleanly) {
    auto root = sampleTree();
    Archive out = Archive::forStoring();
    out.writeObject(root.get());
    const std::string& bytes = out.bytes();
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Archive in = Archive::forLoading(std::string_view(bytes).substr(0, n));
        EXPECT_THROW(in.readObject(), ArchiveError) << "cut at " << n;
    }
}

TEST_F(ArchiveTest, DescribesFieldsByName) {
    auto root = sampleTree();
    std::string text;
    JsonWriter json(text, false);
    Archive ar = Archive::forDescribing(json);
    ar.writeObject(root.get());
    EXPECT_EQ(text,
              R"({"class":"TestItem","id":1,"name":"基础","amount":2.5,"weight":1.25,"word":48879,)"
              R"("values":[1,2],"children":[{"class":"TestItem","id":2,"name":"拉线","amount":0,"weight":0,)"
              R"("word":0,"values":[],"children":[]},null]})");
}

}  // namespace
}  // namespace lumo
