#include <set>
#include <string>

#include <gtest/gtest.h>

#include "model/Record.h"

namespace lumo {
namespace {

// Every class a budget or library file names, with the schema stored after its name and
// whether it reads the fields of any stored schema: the files' own list, in one table.
struct StoredClass {
    const char* name;
    unsigned schema;
    bool versionable;
};

constexpr StoredClass kStoredClasses[] = {
    // project breakdown
    {"zxm", 0, false}, {"xm", 0, true}, {"xms", 0, false}, {"zxmArray", 0, false},
    // project information
    {"docinfo", 0, false}, {"GcInfo", 0, false},
    // norm rows
    {"de", 0, false}, {"rcj", 0, false},
    // fee schedules
    {"qf", 0, false}, {"qfb", 0, false}, {"tzxs", 0, false},
    // towers, fittings, earthwork, transport and terrain
    {"GtJc", 0, false}, {"GtLx", 0, false}, {"Gt", 0, false}, {"GtList", 0, false}, {"JcList", 0, false},
    {"Jj", 0, false}, {"JjList", 0, false}, {"Tsf", 0, false}, {"Ysl", 0, false}, {"Dxxs", 0, false},
    // installed-material tables
    {"Zc", 0, false}, {"Dj", 0, false}, {"Zcb", 0, false},
    // grid settings
    {"GridLayout", 0, false}, {"GridSet", 0, false},
    // report lists
    {"PrintList", 0, false}, {"PrintOb", 0, false}, {"PageH", 0, false}, {"PageF", 0, false},
    {"ReportSetupInfo", 0, false},
    // older and library classes
    {"zzcl", 0, false}, {"djl", 0, false}, {"clb", 0, false}, {"clzl", 0, false}, {"gt", 0, false},
    {"gj", 0, false}, {"tsf", 0, false}, {"tsfb", 0, false}, {"tsftj", 0, false}, {"ysl", 0, false},
    {"zlyslb", 0, false}, {"dxxs", 0, false}, {"dxxsb", 0, false}, {"ysinfo", 0, false}, {"dwys", 0, false},
    {"dercj", 0, false}, {"dexm", 1, true}, {"deml", 0, false}, {"zcml", 0, false}, {"zcjg", 0, false},
    {"CDeglDoc", 0xFFFF, false}, {"CZcglDoc", 0xFFFF, false},
};

TEST(RecordRegistry, EveryStoredClassIsRegisteredAsTheFilesNameIt) {
    std::set<std::string> listed;
    for (const StoredClass& c : kStoredClasses) {
        SCOPED_TRACE(c.name);
        listed.insert(c.name);
        const RecordClass* cls = RecordRegistry::find(c.name);
        ASSERT_TRUE(cls);
        EXPECT_STREQ(cls->name, c.name);
        EXPECT_EQ(cls->schema, c.schema);
        EXPECT_EQ(cls->versionable, c.versionable);
        EXPECT_STREQ(cls->create()->GetRuntimeClass().name, c.name);
    }
    // And nothing is registered that the files do not name (but the classes the archive's
    // tests register for themselves, named Test...).
    for (const RecordClass* cls : RecordRegistry::all()) {
        if (!std::string(cls->name).starts_with("Test")) {
            EXPECT_TRUE(listed.contains(cls->name)) << cls->name;
        }
    }
}

}  // namespace
}  // namespace lumo
