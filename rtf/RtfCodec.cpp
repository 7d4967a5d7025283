#include "rtf/RtfCodec.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <map>
#include <memory>

#include "model/Text.h"

namespace lumo::rtf {

namespace {

// RTF caps a control word at 32 letters; its number never needs more than 10 digits.
constexpr int kMaxWordLetters = 32;
constexpr int kMaxParamDigits = 10;
constexpr char32_t kEscapeBase = 0x10FF00;  // model/Text.h: an undecodable byte as a code point
constexpr int kBulletFormat = 23;  // \levelnfc of a bulleted list level

[[noreturn]] void refuse(const char* message) { throw RtfError(message); }

const char* const kNotRtf = "文件不是 RTF 格式，无法读取。请选择用写字板或 Word 保存的 RTF 文件。";
const char* const kTooLarge = "RTF 文件太大（超过 32 MB），无法读取。";
const char* const kTooDeep = "RTF 文件的分组嵌套过深，文件可能已损坏，无法读取。";
const char* const kBadWord = "RTF 文件中有无法识别的控制字，文件可能已损坏，无法读取。";

// ---------------------------------------------------------------------------------------
// Code pages

// The code page of a font's character set (\fcharsetN); 0 when the set names none, so
// that the document's code page applies.
int codePageOfCharset(int charset) {
    switch (charset) {
    case 0: return 1252;
    case 2: return 1252;  // symbol fonts: the bytes are glyph numbers
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return 0;
    }
}

// Decodes the bytes of one code page into UTF-8. GBK goes through the model's tables, so
// that bytes that do not decode are kept (as the model keeps them) and written back as the
// same bytes. The other code pages of Windows text go through iconv; a byte that does not
// decode there becomes U+FFFD, since such text is never written back in its code page.
class Decoder {
public:
    ~Decoder() {
        for (auto& [cp, cd] : converters_)
            if (cd != invalid()) iconv_close(cd);
    }

    void decode(int codePage, std::string_view bytes, std::string& out) {
        if (codePage == 65001) {
            for (std::size_t i = 0; i < bytes.size();) {
                char32_t cp = decodeUtf8(bytes, i);
                appendUtf8(out, cp >= kEscapeBase ? 0xFFFD : cp);
            }
            return;
        }
        iconv_t cd = isWindowsCodePage(codePage) ? converter(codePage) : invalid();
        if (cd == invalid()) {
            out += gbkToUtf8(bytes);
            return;
        }
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(bytes.data());
        std::size_t inLeft = bytes.size();
        char buffer[256];
        while (inLeft > 0) {
            char* o = buffer;
            std::size_t outLeft = sizeof buffer;
            std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
            out.append(buffer, o - buffer);
            if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
                unsigned char b = static_cast<unsigned char>(*in);
                appendUtf8(out, b < 0x80 ? b : 0xFFFD);
                ++in;
                --inLeft;
                iconv(cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }

    // The ASCII-based code pages of Windows text that RTF names; GBK is read by the model's
    // own tables, and a code page outside this list (EBCDIC ones, say) is read as GBK.
    static bool isWindowsCodePage(int cp) {
        return (cp >= 1250 && cp <= 1258) || cp == 874 || cp == 932 || cp == 949 || cp == 950 || cp == 1361 ||
               cp == 437 || cp == 850 || cp == 10000;
    }

    iconv_t converter(int codePage) {
        auto it = converters_.find(codePage);
        if (it != converters_.end()) return it->second;
        std::string name = codePage == 10000 ? "MACINTOSH" : "CP" + std::to_string(codePage);
        iconv_t cd = iconv_open("UTF-8", name.c_str());
        converters_.emplace(codePage, cd);
        return cd;
    }

    std::map<int, iconv_t> converters_;
};

// A face name as the model keeps it: no control characters, no ";" (it ends a name in
// the font table), no blanks at either end.
std::string cleanFontName(std::string_view name) {
    std::string out;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != ';' && c != 0x7F) out += c;
    return std::string(trimSpace(out));
}

// ---------------------------------------------------------------------------------------
// Reader

enum class Dest { Text, Skip, FontTable, ColourTable, ParaNumbering, ListTable, ListOverrides };

// What a group carries: its character and paragraph properties and where its text goes.
struct GroupState {
    Dest dest = Dest::Text;
    CharFormat format;
    int font = -1;  // \fN of the text, for its code page
    Align align = Align::Left;
    bool bullet = false;
    int unicodeSkip = 1;   // \ucN: fallback characters after each \uN
    bool starred = false;  // the group began with \*
    bool bulletLevel = false;  // inside \pn: \pnlvlblt seen
};

struct FontEntry {
    std::string name;
    int codePage = 0;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}

    Document run() {
        if (in_.size() > kMaxInputBytes) refuse(kTooLarge);
        if (!looksLikeRtf(in_)) refuse(kNotRtf);
        while (pos_ < in_.size() && in_[pos_] != '{') ++pos_;
        while (pos_ < in_.size()) {
            char c = in_[pos_++];
            switch (c) {
            case '{':
                flush();
                if (static_cast<int>(stack_.size()) >= kMaxNesting) refuse(kTooDeep);
                stack_.push_back(stack_.empty() ? GroupState{} : stack_.back());
                stack_.back().starred = false;
                skip_ = 0;
                break;
            case '}':
                flush();
                if (stack_.size() == 1) return finish();  // the outer group ends the document
                closeGroup();
                skip_ = 0;
                break;
            case '\\': controlSequence(); break;
            case '\r':
            case '\n':
            case '\0': break;
            case '\t':
                flush();
                character(U'\t');
                break;
            default:
                if (stack_.empty()) break;
                textByte(static_cast<unsigned char>(c));
                break;
            }
        }
        flush();
        return finish();
    }

private:
    GroupState& top() { return stack_.back(); }

    Document finish() {
        flush();
        // A file cut short may end inside a group whose text is skipped.
        while (stack_.size() > 1 && stack_.back().dest != Dest::Text) stack_.pop_back();
        if (!paragraph_.runs.empty()) endParagraph();
        return std::move(document_);
    }

    // ----- tokens

    void controlSequence() {
        if (pos_ >= in_.size()) return;
        char c = in_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        std::size_t start = pos_;
        while (pos_ < in_.size() && isLetter(in_[pos_])) {
            if (static_cast<int>(pos_ - start) >= kMaxWordLetters) refuse(kBadWord);
            ++pos_;
        }
        std::string_view word = in_.substr(start, pos_ - start);
        bool hasParam = false;
        long long param = 0;
        bool negative = false;
        if (pos_ < in_.size() && in_[pos_] == '-' && pos_ + 1 < in_.size() && isDigit(in_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        int digits = 0;
        while (pos_ < in_.size() && isDigit(in_[pos_])) {
            if (++digits > kMaxParamDigits) refuse(kBadWord);
            param = param * 10 + (in_[pos_++] - '0');
            hasParam = true;
        }
        if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;
        if (negative) param = -param;
        if (stack_.empty()) return;
        if (word != "bin") flush();  // \bin reads raw bytes after it
        controlWord(word, hasParam, clampInt(param));
    }

    void controlSymbol(char c) {
        if (stack_.empty()) return;
        switch (c) {
        case '\'': {
            int hi = pos_ < in_.size() ? hexValue(in_[pos_]) : -1;
            int lo = pos_ + 1 < in_.size() ? hexValue(in_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0) return;  // a broken escape stands for nothing
            pos_ += 2;
            textByte(static_cast<unsigned char>(hi * 16 + lo));
            return;
        }
        case '\\':
        case '{':
        case '}': textByte(static_cast<unsigned char>(c)); return;
        case '*':
            flush();
            top().starred = true;
            return;
        case '~': flush(); character(0x00A0); return;
        case '_': flush(); character(U'-'); return;
        case '\r':
        case '\n':
            flush();
            controlWord("par", false, 0);
            return;
        default: flush(); return;  // \- (optional hyphen), \: and the like show nothing
        }
    }

    void controlWord(std::string_view w, bool hasParam, int n) {
        GroupState& s = top();
        // A destination word decides where the rest of its group goes.
        if (destination(w)) return;
        if (s.starred) {  // an ignorable destination this reader does not know
            s.dest = Dest::Skip;
            s.starred = false;
            return;
        }
        if (w == "bin") {  // binary data: skipped whatever the destination
            std::size_t length = hasParam && n > 0 ? static_cast<std::size_t>(n) : 0;
            pos_ += std::min(length, in_.size() - pos_);
            return;
        }
        if (w == "u") {
            skip_ = 0;
            int v = n;
            if (v < 0) v += 65536;
            unicode(static_cast<char32_t>(v & 0xFFFF));
            skip_ = s.unicodeSkip;
            return;
        }
        if (skip_ > 0) {  // a control word in a fallback counts as one character
            --skip_;
            return;
        }
        switch (s.dest) {
        case Dest::Skip: return;
        case Dest::FontTable: fontTableWord(w, n); return;
        case Dest::ColourTable: colourTableWord(w, n); return;
        case Dest::ParaNumbering:
            if (w == "pnlvlblt") s.bulletLevel = true;
            return;
        case Dest::ListTable: listTableWord(w, n); return;
        case Dest::ListOverrides: listOverrideWord(w, n); return;
        case Dest::Text: break;
        }
        textWord(w, hasParam, n);
    }

    bool destination(std::string_view w) {
        GroupState& s = top();
        Dest d;
        if (w == "fonttbl") d = Dest::FontTable;
        else if (w == "colortbl") d = Dest::ColourTable;
        else if (w == "pn") d = Dest::ParaNumbering;
        else if (w == "listtable") d = Dest::ListTable;
        else if (w == "listoverridetable") d = Dest::ListOverrides;
        else if (isSkippedDestination(w)) d = Dest::Skip;
        else return false;
        if (s.dest == Dest::Skip) return true;
        // Inside the numbering group the text groups (\pntxtb, \pntxta) are skipped.
        if (s.dest == Dest::ParaNumbering && d != Dest::ParaNumbering) d = Dest::Skip;
        s.dest = d;
        s.starred = false;
        s.bulletLevel = false;
        return true;
    }

    static bool isSkippedDestination(std::string_view w) {
        // Destinations that hold no text of the document, or only a rendering of
        // something the model keeps otherwise (\pntext and \listtext: the bullet sign).
        static constexpr std::string_view names[] = {
            "stylesheet", "info",     "pict",      "object",   "header",   "headerl", "headerr",
            "headerf",    "footer",   "footerl",   "footerr",  "footerf",  "footnote", "annotation",
            "atnid",      "atnauthor", "pntext",   "pntxta",   "pntxtb",   "listtext", "filetbl",
            "revtbl",     "rsidtbl",  "fldinst",   "xe",       "tc",       "txe",     "template",
            "private",    "comment",  "doccomm",   "userprops", "themedata", "colorschememapping",
            "latentstyles", "datastore", "xmlnstbl", "shprslt", "nonshppict", "generator", "fchars",
            "lchars",     "author",   "operator",  "title",    "subject",  "keywords", "company"};
        for (std::string_view name : names)
            if (w == name) return true;
        return false;
    }

    void textWord(std::string_view w, bool hasParam, int n) {
        GroupState& s = top();
        CharFormat& f = s.format;
        bool on = !hasParam || n != 0;
        if (w == "par" || w == "row") {
            endParagraph();
        } else if (w == "line") {
            character(U'\n');
        } else if (w == "tab" || w == "cell") {
            character(U'\t');
        } else if (w == "pard") {
            s.align = Align::Left;
            s.bullet = false;
        } else if (w == "plain") {
            f = CharFormat{};
            f.font = defaultFontName();
            s.font = defaultFont_;
        } else if (w == "ql") {
            s.align = Align::Left;
        } else if (w == "qc") {
            s.align = Align::Centre;
        } else if (w == "qr") {
            s.align = Align::Right;
        } else if (w == "qj") {
            s.align = Align::Justify;
        } else if (w == "ls") {
            auto it = bulletOverrides_.find(n);
            s.bullet = it != bulletOverrides_.end() && it->second;
        } else if (w == "b") {
            f.bold = on;
        } else if (w == "i") {
            f.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldash" || w == "uldashd" || w == "uldashdd" ||
                   w == "uldb" || w == "ulth" || w == "ulw" || w == "ulwave" || w == "ulhwave" ||
                   w == "ululdbwave" || w == "ulthd" || w == "ulthdash") {
            f.underline = on;
        } else if (w == "ulnone") {
            f.underline = false;
        } else if (w == "strike" || w == "striked") {
            f.strike = on;
        } else if (w == "fs") {
            // Sizes outside what a font dialog offers are ignored, not clamped.
            if (hasParam && n >= 2 && n <= 3276) f.halfPoints = n;
        } else if (w == "f") {
            auto it = fonts_.find(n);
            s.font = n;
            f.font = it != fonts_.end() ? it->second.name : std::string();
        } else if (w == "cf") {
            f.colour = n >= 0 && n < static_cast<int>(colours_.size()) ? colours_[n] : std::nullopt;
        } else if (w == "uc") {
            if (n >= 0 && n <= 16) s.unicodeSkip = n;
        } else if (w == "ansicpg") {
            if (n > 0) documentCodePage_ = n;
        } else if (w == "mac") {
            documentCodePage_ = 10000;
        } else if (w == "pc") {
            documentCodePage_ = 437;
        } else if (w == "pca") {
            documentCodePage_ = 850;
        } else if (w == "deff") {
            defaultFont_ = n;
        } else if (w == "emdash") {
            character(0x2014);
        } else if (w == "endash") {
            character(0x2013);
        } else if (w == "bullet") {
            character(0x2022);
        } else if (w == "lquote") {
            character(0x2018);
        } else if (w == "rquote") {
            character(0x2019);
        } else if (w == "ldblquote") {
            character(0x201C);
        } else if (w == "rdblquote") {
            character(0x201D);
        } else if (w == "emspace" || w == "enspace" || w == "qmspace") {
            character(U' ');
        }
    }

    std::string defaultFontName() const {
        auto it = fonts_.find(defaultFont_);
        return it != fonts_.end() ? it->second.name : std::string();
    }

    // ----- tables

    void fontTableWord(std::string_view w, int n) {
        if (w == "f") {
            commitFont();
            fontNumber_ = n;
            fontCharset_ = -1;
            fontCodePage_ = 0;
        } else if (w == "fcharset") {
            fontCharset_ = n;
        } else if (w == "cpg") {
            fontCodePage_ = n;
        }
    }

    int fontNameCodePage() const {
        if (fontCodePage_ > 0) return fontCodePage_;
        int cp = fontCharset_ >= 0 ? codePageOfCharset(fontCharset_) : 0;
        return cp != 0 ? cp : documentCodePage_;
    }

    void commitFont() {
        if (fontNumber_ < 0) return;
        FontEntry entry;
        entry.name = cleanFontName(fontName_);
        entry.codePage = fontNameCodePage();
        fonts_[fontNumber_] = std::move(entry);
        fontNumber_ = -1;
        fontName_.clear();
    }

    void colourTableWord(std::string_view w, int n) {
        int v = std::clamp(n, 0, 255);
        if (w == "red") red_ = v, colourSet_ = true;
        else if (w == "green") green_ = v, colourSet_ = true;
        else if (w == "blue") blue_ = v, colourSet_ = true;
    }

    void colourTableSemicolon() {
        if (colourSet_)
            colours_.push_back(static_cast<std::uint32_t>(red_) << 16 | static_cast<std::uint32_t>(green_) << 8 |
                               static_cast<std::uint32_t>(blue_));
        else
            colours_.push_back(std::nullopt);
        red_ = green_ = blue_ = 0;
        colourSet_ = false;
    }

    void listTableWord(std::string_view w, int n) {
        if (w == "list") {
            listFormat_ = -1;
        } else if ((w == "levelnfc" || w == "levelnfcn") && listFormat_ < 0) {
            listFormat_ = n;  // the first level decides
        } else if (w == "listid") {
            bulletLists_[n] = listFormat_ == kBulletFormat;
        }
    }

    void listOverrideWord(std::string_view w, int n) {
        if (w == "listid") {
            overrideList_ = n;
        } else if (w == "ls") {
            auto it = bulletLists_.find(overrideList_);
            bulletOverrides_[n] = it != bulletLists_.end() && it->second;
        }
    }

    // ----- groups

    void closeGroup() {
        if (stack_.empty()) return;
        GroupState closing = stack_.back();
        stack_.pop_back();
        if (closing.dest == Dest::FontTable && !stack_.empty() && top().dest != Dest::FontTable) {
            commitFont();
            // Text that names no font is in the default font (\deffN, read before the table).
            auto it = fonts_.find(defaultFont_);
            if (it != fonts_.end() && top().font < 0) {
                top().font = defaultFont_;
                top().format.font = it->second.name;
            }
        }
        if (closing.dest == Dest::ParaNumbering && !stack_.empty() && top().dest != Dest::ParaNumbering)
            top().bullet = closing.bulletLevel;
        else if (closing.dest == Dest::ParaNumbering && !stack_.empty())
            top().bulletLevel = top().bulletLevel || closing.bulletLevel;
    }

    // ----- text

    int textCodePage() {
        const GroupState& s = top();
        auto it = fonts_.find(s.font);
        if (it != fonts_.end() && it->second.codePage != 0) return it->second.codePage;
        return documentCodePage_;
    }

    void textByte(unsigned char b) {
        if (skip_ > 0) {
            --skip_;
            return;
        }
        GroupState& s = top();
        if (s.dest == Dest::FontTable) {
            if (b == ';') {
                flush();
                commitFont();
                return;
            }
            addPending(fontNameCodePage(), b);
            return;
        }
        if (s.dest == Dest::ColourTable) {
            if (b == ';') colourTableSemicolon();
            return;
        }
        if (s.dest != Dest::Text) return;
        if (b < 0x20 || b == 0x7F) return;  // control characters are no text of a note
        addPending(textCodePage(), b);
    }

    void addPending(int codePage, unsigned char b) {
        if (!pending_.empty() && pendingCodePage_ != codePage) flush();
        pendingCodePage_ = codePage;
        pending_ += static_cast<char>(b);
    }

    void flush() {
        if (pending_.empty()) return;
        std::string text;
        decoder_.decode(pendingCodePage_, pending_, text);
        pending_.clear();
        emit(text);
    }

    void unicode(char32_t unit) {
        if (stack_.empty()) return;
        flush();
        if (unit >= 0xD800 && unit <= 0xDBFF) {  // the first half of a pair waits for the second
            highSurrogate_ = unit;
            return;
        }
        char32_t cp = unit;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
            cp = highSurrogate_ ? 0x10000 + ((highSurrogate_ - 0xD800) << 10) + (unit - 0xDC00) : 0xFFFD;
        }
        highSurrogate_ = 0;
        character(cp);
    }

    void character(char32_t cp) {
        if (stack_.empty()) return;
        if (skip_ > 0) {
            --skip_;
            return;
        }
        if ((cp < 0x20 && cp != U'\t' && cp != U'\n') || cp == 0x7F) return;
        std::string text;
        appendUtf8(text, cp);
        emit(text);
    }

    void emit(const std::string& text) {
        GroupState& s = top();
        if (s.dest == Dest::FontTable) {
            fontName_ += text;
        } else if (s.dest == Dest::Text) {
            appendText(paragraph_, text, s.format);
        }
    }

    void endParagraph() {
        if (stack_.empty() || top().dest != Dest::Text) return;
        paragraph_.align = top().align;
        paragraph_.bullet = top().bullet;
        document_.paragraphs.push_back(std::move(paragraph_));
        paragraph_ = Paragraph{};
    }

    // ----- characters

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }
    static int hexValue(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }
    static int clampInt(long long v) {
        return static_cast<int>(std::clamp<long long>(v, -2147483647LL - 1, 2147483647LL));
    }

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<GroupState> stack_;
    Document document_;
    Paragraph paragraph_;
    Decoder decoder_;

    int documentCodePage_ = 1252;  // RTF's default for \ansi
    int defaultFont_ = -1;
    std::map<int, FontEntry> fonts_;
    std::vector<std::optional<std::uint32_t>> colours_;
    std::map<int, bool> bulletLists_;      // \listid -> its first level is bulleted
    std::map<int, bool> bulletOverrides_;  // \ls -> bulleted

    std::string pending_;  // bytes of the current code page not yet decoded
    int pendingCodePage_ = 0;
    int skip_ = 0;         // fallback characters still to skip after \uN
    char32_t highSurrogate_ = 0;

    int fontNumber_ = -1, fontCharset_ = -1, fontCodePage_ = 0;
    std::string fontName_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourSet_ = false;
    int listFormat_ = -1, overrideList_ = 0;
};

// ---------------------------------------------------------------------------------------
// Writer

class Writer {
public:
    std::string run(const Document& doc) {
        collectTables(doc);
        std::string out = "{\\rtf1\\ansi\\ansicpg936";
        if (!fonts_.empty()) {
            out += "{\\fonttbl";
            for (std::size_t i = 0; i < fonts_.size(); ++i) {
                out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset134 ";
                appendEscaped(out, cleanFontName(fonts_[i]));
                out += ";}";
            }
            out += "}";
        }
        out += "\r\n";
        if (!colours_.empty()) {
            out += "{\\colortbl ;";
            for (std::uint32_t c : colours_)
                out += "\\red" + std::to_string(c >> 16 & 0xFF) + "\\green" + std::to_string(c >> 8 & 0xFF) +
                       "\\blue" + std::to_string(c & 0xFF) + ";";
            out += "}\r\n";
        }
        out += "\\viewkind4\\uc1";
        for (const Paragraph& p : doc.paragraphs) paragraph(out, p);
        out += "}\r\n";
        return out;
    }

private:
    void collectTables(const Document& doc) {
        for (const Paragraph& p : doc.paragraphs)
            for (const Run& r : p.runs) {
                if (!r.format.font.empty() && std::find(fonts_.begin(), fonts_.end(), r.format.font) == fonts_.end())
                    fonts_.push_back(r.format.font);
                if (r.format.colour && std::find(colours_.begin(), colours_.end(), *r.format.colour) == colours_.end())
                    colours_.push_back(*r.format.colour);
            }
    }

    int fontIndex(const std::string& name) const {
        return static_cast<int>(std::find(fonts_.begin(), fonts_.end(), name) - fonts_.begin());
    }
    int colourIndex(std::optional<std::uint32_t> c) const {
        if (!c) return 0;
        return static_cast<int>(std::find(colours_.begin(), colours_.end(), *c) - colours_.begin()) + 1;
    }

    void paragraph(std::string& out, const Paragraph& p) {
        out += "\\pard";
        switch (p.align) {
        case Align::Left: break;
        case Align::Centre: out += "\\qc"; break;
        case Align::Right: out += "\\qr"; break;
        case Align::Justify: out += "\\qj"; break;
        }
        if (p.bullet) out += "{\\pntext\\bullet\\tab}{\\*\\pn\\pnlvlblt\\pnindent0{\\pntxtb\\bullet}}\\fi-360\\li360";
        bool afterWord = true;  // \pard
        for (const Run& r : p.runs) {
            if (format(out, r.format)) afterWord = true;
            if (r.text.empty()) continue;
            if (afterWord) out += ' ';
            appendEscaped(out, r.text);
            afterWord = false;
        }
        out += "\\par\r\n";
    }

    // Writes the control words that take the current format to `f`; true when any was
    // written (the text after them then needs a delimiting blank).
    bool format(std::string& out, const CharFormat& f) {
        std::size_t before = out.size();
        if (f.font != current_.font) {
            if (f.font.empty()) {
                out += "\\plain";
                current_ = CharFormat{};
            } else {
                out += "\\f" + std::to_string(fontIndex(f.font));
            }
        }
        if (f.halfPoints != current_.halfPoints) out += "\\fs" + std::to_string(f.halfPoints);
        if (f.bold != current_.bold) out += f.bold ? "\\b" : "\\b0";
        if (f.italic != current_.italic) out += f.italic ? "\\i" : "\\i0";
        if (f.underline != current_.underline) out += f.underline ? "\\ul" : "\\ulnone";
        if (f.strike != current_.strike) out += f.strike ? "\\strike" : "\\strike0";
        if (f.colour != current_.colour) out += "\\cf" + std::to_string(colourIndex(f.colour));
        current_ = f;
        return out.size() != before;
    }

    // Writes text. A control word written for a character is ended by a blank, which
    // the reader takes as its delimiter, so the text after it may start with anything.
    static void appendEscaped(std::string& out, std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            char32_t cp = decodeUtf8(text, i);
            if (cp == '\\' || cp == '{' || cp == '}') {
                out += '\\';
                out += static_cast<char>(cp);
            } else if (cp == '\n') {
                out += "\\line ";
            } else if (cp == '\t') {
                out += "\\tab ";
            } else if (cp < 0x20 || cp == 0x7F) {
                continue;  // other control characters have no place in a note
            } else if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else {
                nonAscii(out, cp);
            }
        }
    }

    // A character beyond ASCII: its GBK bytes as \'hh, or \uN with "?" for readers that do
    // not know \u when GBK has no form for it.
    static void nonAscii(std::string& out, char32_t cp) {
        static const char hex[] = "0123456789abcdef";
        if (cp >= kEscapeBase + 0x80 && cp <= kEscapeBase + 0xFF) {
            // A byte that did not decode when it was read goes back as that byte; the empty
            // group keeps it from joining the next byte into a character it never was.
            out += "\\'";
            out += hex[(cp - kEscapeBase) >> 4];
            out += hex[(cp - kEscapeBase) & 15];
            out += "{}";
            return;
        }
        std::string utf8;
        appendUtf8(utf8, cp);
        std::string gbk = utf8ToGbk(utf8);
        if (!(gbk == "?")) {
            for (unsigned char b : gbk) {
                out += "\\'";
                out += hex[b >> 4];
                out += hex[b & 15];
            }
            return;
        }
        auto unit = [&](unsigned v) {
            int n = v > 32767 ? static_cast<int>(v) - 65536 : static_cast<int>(v);
            out += "\\u" + std::to_string(n) + "?";
        };
        if (cp > 0xFFFF) {
            cp -= 0x10000;
            unit(0xD800 + (cp >> 10));
            unit(0xDC00 + (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }

    std::vector<std::string> fonts_;
    std::vector<std::uint32_t> colours_;
    CharFormat current_;
};

}  // namespace

Document read(std::string_view bytes) { return Reader(bytes).run(); }

std::string write(const Document& document) { return Writer().run(document); }

std::string plainText(const Document& document) {
    std::string out;
    for (const Paragraph& p : document.paragraphs) {
        for (const Run& r : p.runs) out += r.text;
        out += '\n';
    }
    return out;
}

void appendText(Paragraph& paragraph, std::string_view text, const CharFormat& format) {
    if (text.empty()) return;
    if (!paragraph.runs.empty() && paragraph.runs.back().format == format)
        paragraph.runs.back().text += text;
    else
        paragraph.runs.push_back(Run{std::string(text), format});
}

bool looksLikeRtf(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    return bytes.substr(i, 5) == "{\\rtf";
}

}  // namespace lumo::rtf
