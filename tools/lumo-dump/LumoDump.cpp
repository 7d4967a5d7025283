// lumo-dump: prints the records of a file in the archive format as JSON, for people and
// for tests. Every record describes itself through its own Serialize: one JSON object per
// record, "class" first, then the stored fields in stored order under their names; text
// is UTF-8 (whatever the locale) and numbers are JSON numbers. Messages on stderr are in the
// encoding of the locale.
//
//   lumo-dump [--kind KIND] FILE
//   lumo-dump [--kind budget] FILE --recalc
//   lumo-dump [--kind budget] FILE --save OUT
//
// The kind of file comes from its extension (an auto-save copy, ~xlNNNNNN.tmp, is a budget)
// or from --kind. A file that cannot be read or is damaged gives one line on stderr naming the
// problem, and exit status 2; so does a name that is no regular file (a FIFO, a device), which
// is not read, and a file over 1 GB. With --recalc,
// a budget or template is recalculated (the command 计算) before it is printed; each formula
// that failed and each total too large to store gives one line on stderr. With --save, a
// budget or template is read and written to OUT through the document's own save instead of
// being printed.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "model/Archive.h"
#include "model/AutoSaveCopies.h"
#include "model/Json.h"
#include "model/LocaleText.h"
#include "model/MaterialTableRecords.h"
#include "model/Prompter.h"
#include "model/Record.h"
#include "model/Text.h"
#include "model/VordDoc.h"

namespace {

using lumo::Archive;
using lumo::JsonWriter;

// ---------------------------------------------------------------- file kinds
//
// A kind of file is one function that reads the whole file from `in` and writes it to
// `out`; a new kind is one such function and one line in kKinds.

using DumpFunction = void (*)(Archive& in, JsonWriter& out);

// A sequence of run-time-typed objects of registered classes up to the end of the file
// (null references come out as null).
void dumpObjects(Archive& in, JsonWriter& out) {
    std::vector<std::unique_ptr<lumo::Record>> records;
    while (in.remaining() > 0) records.push_back(in.readObject());
    Archive describe = Archive::forDescribing(out);
    out.beginArray();
    for (const auto& record : records) describe.writeObject(record.get());
    out.endArray();
}

// One record of class R written by its own Serialize, with no class information (the
// form of exchange files such as an installed-material table).
template <class R>
void dumpOneRecord(Archive& in, JsonWriter& out) {
    R record;
    record.Serialize(in);
    Archive describe = Archive::forDescribing(out);
    describe.writeObject(&record);
}

// The document is not a record written by class, so its class is named here.
void describeBudget(lumo::CVordDoc& doc, JsonWriter& out) {
    Archive describe = Archive::forDescribing(out);
    out.beginObject();
    out.key("class");
    out.value("CVordDoc");
    doc.Serialize(describe);
    out.endObject();
}

// The program's words on stderr (the model's messages, in Chinese) in the encoding of the
// person's locale. A file's name goes out as the bytes it was given in; the JSON on stdout is
// UTF-8 whatever the locale, as a file format is.
std::string words(std::string_view utf8) { return lumo::inLocaleEncoding(utf8); }

// A message on one line: each of its line breaks ends a sentence, with a full stop where the
// line has none of its own.
std::string sentencesOnOneLine(std::string_view text) {
    std::string line;
    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        line += text.substr(from, end - from);
        if (end < text.size() && !line.empty() && !line.ends_with("。") && !line.ends_with("！") &&
            !line.ends_with("？") && !line.ends_with("："))
            line += "。";
        from = end + 1;
    }
    return line;
}

// A whole budget document: budgets, templates, auto-save copies and libraries.
void dumpBudget(Archive& in, JsonWriter& out) {
    lumo::CVordDoc doc;
    doc.Serialize(in);
    describeBudget(doc, out);
}

// A whole budget after a full recalculation; what the calculation could not compute goes
// to stderr, one line per formula or total.
void dumpRecalculatedBudget(Archive& in, JsonWriter& out) {
    lumo::CVordDoc doc;
    doc.Serialize(in);
    for (const lumo::CalcFailure& failure : doc.CalcBudget()) {
        std::string line = failure.owner + " [" + failure.field + "]";
        if (!failure.formula.empty()) line += " " + failure.formula;
        line += ": " + failure.message;
        for (char& c : line)
            if (c == '\n') c = ' ';
        std::fprintf(stderr, "lumo-dump: %s\n", words(line).c_str());
    }
    describeBudget(doc, out);
}

struct FileKind {
    const char* name;
    std::vector<const char*> extensions;  // lower case, with the dot
    const char* description;
    DumpFunction dump;
};

const std::vector<FileKind> kKinds = {
    {"objects", {}, "objects of any registered class, one after another (the default)", dumpObjects},
    {"zcb", {".zcb"}, "one installed-material table, no header", dumpOneRecord<lumo::Zcb>},
    {"budget", {".lmo", ".lmt", ".dek", ".zck", ".sck"},
     "a budget document, template, auto-save copy (~xlNNNNNN.tmp) or library",
     dumpBudget},
};

const FileKind* kindByName(std::string_view name) {
    for (const FileKind& kind : kKinds)
        if (name == kind.name) return &kind;
    return nullptr;
}

const FileKind& kindOfFile(const std::string& path) {
    // An auto-save copy is the budget's own archive under a drawn name.
    if (lumo::isAutoSaveCopyName(std::filesystem::path(path).filename().string())) return *kindByName("budget");
    std::string extension = lumo::asciiLower(std::filesystem::path(path).extension().string());
    for (const FileKind& kind : kKinds)
        for (const char* e : kind.extensions)
            if (extension == e) return kind;
    return kKinds.front();
}

// ---------------------------------------------------------------- main

void usage(std::FILE* to) {
    std::fprintf(to, "usage: lumo-dump [--kind KIND] FILE\n"
                     "       lumo-dump [--kind budget] FILE --recalc\n"
                     "       lumo-dump [--kind budget] FILE --save OUT\n\nkinds:\n");
    for (const FileKind& kind : kKinds) {
        std::string extensions;
        for (const char* e : kind.extensions) extensions += std::string(extensions.empty() ? " (" : ", ") + e;
        if (!extensions.empty()) extensions += ")";
        std::fprintf(to, "  %-10s %s%s\n", kind.name, kind.description, extensions.c_str());
    }
}

// Shows the document's messages (a failed save) on stderr, one line each.
class StderrPrompter : public lumo::Prompter {
public:
    void message(std::string_view text, std::string_view) override {
        std::fprintf(stderr, "lumo-dump: %s\n", words(sentencesOnOneLine(text)).c_str());
    }
};

}  // namespace

int main(int argc, char** argv) {
    lumo::setCommandLineNames(std::vector<std::string>(argv + 1, argv + argc));
    std::string file;
    std::string saveTo;
    bool recalc = false;
    const FileKind* kind = nullptr;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view kindName;
        if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else if (arg == "--kind" && i + 1 < argc) {
            kindName = argv[++i];
        } else if (arg.starts_with("--kind=")) {
            kindName = arg.substr(7);
        } else if (arg == "--recalc") {
            recalc = true;
            continue;
        } else if (arg == "--save" && i + 1 < argc && saveTo.empty() && *argv[i + 1]) {
            // Once, with a file name: "--save ''" is a mistake, not a dump.
            saveTo = argv[++i];
            continue;
        } else if (!arg.starts_with("-") && file.empty()) {
            file = arg;
            continue;
        } else {
            // An option it does not know is named first, as lumo names it, the option as given.
            if (arg.starts_with("-") && arg != "--kind" && arg != "--save")
                std::fputs((words("lumo-dump：不认识的选项“") + std::string(arg) + words("”。\n")).c_str(), stderr);
            usage(stderr);
            return 1;
        }
        kind = kindByName(kindName);
        if (!kind) {
            std::fprintf(stderr, "lumo-dump: unknown kind \"%.*s\"\n", static_cast<int>(kindName.size()),
                         kindName.data());
            usage(stderr);
            return 1;
        }
    }
    if (file.empty()) {
        usage(stderr);
        return 1;
    }
    if (!kind) kind = &kindOfFile(file);
    if (!saveTo.empty() && kind->dump != dumpBudget) {
        std::fprintf(stderr, "lumo-dump: --save writes budgets and templates only, not %s files\n", kind->name);
        return 1;
    }
    if (recalc && (kind->dump != dumpBudget || !saveTo.empty())) {
        std::fprintf(stderr, "lumo-dump: --recalc prints budgets and templates only, and does not save them\n");
        return 1;
    }
    const DumpFunction dump = recalc ? dumpRecalculatedBudget : kind->dump;

    std::string bytes;
    try {
        bytes = lumo::readFileBytes(file);
    } catch (const lumo::FileError& e) {
        std::fprintf(stderr, "lumo-dump: %s\n", words(e.what()).c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "lumo-dump: %s: not enough memory to read the file\n", file.c_str());
        return 2;
    }
    Archive in = Archive::forLoading(bytes);
    std::string json;
    lumo::CVordDoc budget;
    try {
        if (!saveTo.empty()) {
            budget.Serialize(in);
        } else {
            JsonWriter out(json);
            dump(in, out);
        }
    } catch (const lumo::ArchiveError& e) {
        std::fprintf(stderr, "lumo-dump: %s: damaged %s file, read stopped at byte %llu of %zu: %s\n", file.c_str(),
                     kind->name, static_cast<unsigned long long>(bytes.size() - in.remaining()), bytes.size(),
                     words(e.what()).c_str());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fprintf(stderr, "lumo-dump: %s: not enough memory to read the file\n", file.c_str());
        return 2;
    }
    // The program stops reading after the last record of a file, and so does the dump.
    if (in.remaining() > 0)
        std::fprintf(stderr, "lumo-dump: %s: %llu bytes after the last record were not read\n", file.c_str(),
                     static_cast<unsigned long long>(in.remaining()));
    if (!saveTo.empty()) {
        StderrPrompter prompter;
        budget.setPrompter(&prompter);
        return budget.OnSaveDocument(saveTo) ? 0 : 2;
    }
    json += '\n';
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
