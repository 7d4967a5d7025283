// Records on their way between windows and between running copies of the program, by drag and
// drop: a record (or a container record holding copies of the selected rows) travels as its
// own archive serialisation, without class information, under a named format that says what
// it holds ("Lumo_xm", "Lumo_zcarray", ...).
//
// This is the model's half: the formats, the payload bytes of a record and the reading back.
// The window system's half (MIME data, the drag loop) sits in fw/ and moves TransferData.
//
// A payload is outside input: another process may offer anything under our format names. It is
// read with the archive's hardened reader into a new record that the caller gets only when the
// whole payload was read, and only the record classes its format can hold are accepted.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/Record.h"

namespace lumo {

// The names of the transfer formats.
namespace TransferFormats {
inline constexpr const char* kMaterialTable = "Lumo_clb";      // one material table (Zcb)
inline constexpr const char* kTower = "Lumo_gt";               // one tower type (Gt)
inline constexpr const char* kEarthworkTable = "Lumo_tsfb";    // recognised, carries nothing
inline constexpr const char* kTransportTable = "Lumo_zlyslb";  // recognised, carries nothing
inline constexpr const char* kFeeScheme = "Lumo_qfb";          // one fee scheme (qfb)
inline constexpr const char* kTerrain = "Lumo_dxxs";           // recognised, carries nothing
inline constexpr const char* kProject = "Lumo_zxm";            // one extended unit project with its items
inline constexpr const char* kItem = "Lumo_xm";                // one unit project or sub-item with its sub-items
inline constexpr const char* kFeeRows = "Lumo_qfbarray";       // a qfb holding copies of fee rows
inline constexpr const char* kNormRows = "Lumo_dearray";       // an xm holding copies of norm rows
inline constexpr const char* kMaterialRows = "Lumo_zcarray";   // a Zcb holding copies of material rows
inline constexpr const char* kTowerRows = "Lumo_GtArray";      // a GtList holding copies of tower types
inline constexpr const char* kProjectRows = "Lumo_zxmarray";   // a zxmArray holding copies of projects
inline constexpr const char* kItemRows = "Lumo_XmArray";       // a zxm holding copies of items
inline constexpr const char* kText = "CF_TEXT";                // plain text (the grids' cell text)
}  // namespace TransferFormats

// A known format: the class of the record its payload holds and the classes that record's
// arrays may hold. A format without a payload class is recognised and carries no record.
struct TransferFormat {
    const char* name;
    const RecordClass* payload;
    std::vector<const RecordClass*> inner;
};

// Every format the program writes or recognises; null for a name it does not know.
const TransferFormat* findTransferFormat(std::string_view name);

// The formats the navigation tree receives, in the order it registers them. A receiver sees
// the first of its formats that the data offers, so this order decides between two offers.
const std::vector<std::string_view>& treeTransferFormats();

// A payload that is not a record of its format (see DataTransfer::decode).
class TransferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a drag offers: payloads under format names, in the order offered.
class TransferData {
public:
    // Offers `bytes` under `format`, replacing an earlier offer under the same name.
    void set(std::string_view format, std::string bytes);
    // The payload offered under `format`; null when it is not offered.
    const std::string* find(std::string_view format) const;
    bool offers(std::string_view format) const { return find(format) != nullptr; }
    const std::vector<std::pair<std::string, std::string>>& entries() const { return entries_; }

private:
    std::vector<std::pair<std::string, std::string>> entries_;
};

// The record transfer of one budget window: the formats its receivers know, in their order,
// and the writing and reading of payloads.
class DataTransfer {
public:
    // Appends a format to the ones this object receives; false for an empty name or one that
    // is already listed.
    bool AddFormat(std::string_view name);
    const std::vector<std::string>& formats() const { return formats_; }

    // The first format, in the order they were added, that the data offers; empty when none.
    std::string GetAvailableFormat(const TransferData& data) const;

    // The payload of `record` under `format`: its fields written by its own Serialize. Empty
    // when the format holds no record or a record of another class (a caller's mistake).
    static std::optional<TransferData> PutTransferObject(std::string_view format, const Record& record);

    // The record the data offers under `format`, read into a new object of the format's class
    // T. Null when the format is not offered, holds no T, or its payload cannot be read whole
    // (truncated, foreign, or holding a class the format does not allow); nothing is changed
    // then, and the receiver shows its own message.
    template <class T>
    static std::unique_ptr<T> GetTransferObject(const TransferData& data, std::string_view format) {
        const std::string* bytes = data.find(format);
        if (!bytes) return nullptr;
        const TransferFormat* known = findTransferFormat(format);
        if (!known || known->payload != &T::classInfo) return nullptr;
        std::unique_ptr<Record> read = readPayloadOrNull(*known, *bytes);
        return std::unique_ptr<T>(static_cast<T*>(read.release()));
    }

    // The payload bytes of a record: its fields, no class information.
    static std::string encode(const Record& record);
    // Reads a payload of a known format whole into a new record of its class. Throws
    // ArchiveError for a truncated payload or a foreign class, and TransferError for a format
    // that holds no record or bytes left over after the record.
    static std::unique_ptr<Record> decode(const TransferFormat& format, std::string_view bytes);

private:
    static std::unique_ptr<Record> readPayloadOrNull(const TransferFormat& format, std::string_view bytes);

    std::vector<std::string> formats_;
};

}  // namespace lumo
