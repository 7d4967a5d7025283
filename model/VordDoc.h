// The budget document: every record of one budget, the id counters, the 20 named grid
// settings and the current-object fields through which the navigation tree tells the
// content views what to show; its archive (the .lmo budgets, the .lmt templates, the
// auto-save copies and the norm, material and budget-generation libraries); and its
// lifecycle: new, open with the password check, save, save as, auto-save, the password,
// default-libraries and save-as-template commands.
//
// The document is plain C++: what it asks of a person goes through its Prompter, and the
// window around it (the shell's document, which wraps this one) is reached through the
// hooks below. A document is also constructed directly, without a window, to read a
// library.
//
// Every read goes into a scratch document first and is taken over only when the whole
// file was read (and, for a protected file, the password was given), so a damaged file
// leaves the document as it was.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/AutoSaver.h"
#include "model/ChangeHint.h"
#include "model/DocTimerList.h"
#include "model/DocumentCommands.h"
#include "model/FeeRecords.h"
#include "model/GridSet.h"
#include "model/LineRecords.h"
#include "model/MaterialTableRecords.h"
#include "model/ProjectInfoRecords.h"
#include "model/ProjectRecords.h"
#include "model/Prompter.h"
#include "model/ReportListRecords.h"
#include "model/RowGenerators.h"
#include "model/SafeFile.h"
#include "model/SaveChecks.h"
#include "model/TowerRecords.h"

namespace lumo {

class Archive;
class CSettingsFile;
class Prompter;
class SafeFileWriter;
class de;

class CVordDoc : public TimerTarget {
public:
    static constexpr int kGridCount = 20;

    CVordDoc();
    ~CVordDoc() override;
    CVordDoc(const CVordDoc&) = delete;
    CVordDoc& operator=(const CVordDoc&) = delete;

    // ---- stored members, in declaration order (the archive order is Serialize's) ----
    std::string m_strVersion = "1.0";     // format version; written first, not tested on reading
    int m_nDocType = 0;                   // document type: 0 line budget, 1 per kVA of transformer capacity
    std::string m_strDefaultNormLib;      // code of the default norm library (field 1 of its filek.dat entry)
    std::string m_strDefaultMaterialLib;  // code of the default installed-material library
    std::string m_strDefaultEquipLib;     // default equipment library; stored, no dialog changes it
    std::string m_strSpare4;              // stored and read; nothing uses it
    std::string m_strNotes;               // 编制说明 the budget's notes, RTF
    std::string m_strSpare6;              // stored and read; nothing uses it
    std::string m_strPassword;            // the password record (model/Password.h); empty: none
    std::string m_strSpare8;              // stored and read; nothing uses it
    int m_nSpare1 = 0;                    // stored and read; nothing uses it
    int m_nNextGtId = 1;                  // id of the next tower type (stored in the second spare int)
    int m_nNextZcbId = 1;                 // id of the next installed-material table
    int m_nNextZxmId = 0;                 // id of the next extended unit project
    int m_nNextXmId = 0;                  // id of the next unit project or sub-item
    int m_nNextDeId = 0;                  // id of the next norm row
    int m_nNextQfbId = 1;                 // id of the next fee schedule
    int m_nSpare3 = 0;                    // stored and read; nothing uses it
    int m_nSpare4 = 0;                    // stored and read; nothing uses it
    int m_nBatchStartPage = 1;            // continuous printing: first page number
    int m_nBatchTotalPages = 1;           // continuous printing: the fixed total of pages
    int m_nBatchPageMode = 0;             // continuous printing: 0 counts the total pages, 1 takes the fixed total
    docinfo m_docInfo;                    // project information
    GcInfo m_gcInfo;                      // line project information
    ObjArray<PrintList> m_aReports;       // the reports loaded into the document
    ObjArray<PrintList> m_aPrintJobs;     // the print list (continuous-print tasks)
    ObjArray<zxm> ZXMArray;               // the extended unit projects, in document order
    ObjArray<qfb> m_aQfb;                 // the fee schedules
    ObjArray<Zcb> m_aZcb;                 // the installed-material tables
    GtList m_gtList;                      // towers with their foundations and guy wires
    JjList m_jjList;                      // fittings and their material rows
    ObjArray<Tsf> m_aTsf;                 // earthwork rows
    ObjArray<Ysl> m_aYsl;                 // transport rows
    ObjArray<Dxxs> m_aDxxs;               // terrain coefficient rows
    std::array<GridSet, kGridCount> m_gridSets;  // the named grids; element i is grid id i + 1

    // ---- not stored: set by the tree and the views while the window lives ----
    bool m_bItemNodeSelected = false;  // a unit-project or sub-item node is selected
    Gt* m_pCurGt = nullptr;            // current tower type of the tower list
    Jj* m_pCurJj = nullptr;            // current fitting of the fitting list
    Zcb* m_pCurZcb = nullptr;          // current installed-material table
    qfb* m_pCurQfb = nullptr;          // current fee schedule
    zxm* m_pCurZxm = nullptr;          // current extended unit project
    xm* m_pCurXm = nullptr;            // current unit project or sub-item
    de* m_pCurDe = nullptr;            // norm row shown in the norm editor pane

    // ---- the archive ----
    // Writes or reads the whole document. Reading replaces what the document holds field by
    // field; the lifecycle below reads into a scratch document instead.
    void Serialize(Archive& ar);
    // The document's bytes, as a save writes them.
    std::string StoreBytes();
    // Reads a whole document from bytes or from a file into a scratch document and takes it
    // over; throws ArchiveError or FileError and leaves the document unchanged on failure.
    // This is how a library is read: no password is asked. `digest`, where given, is handed
    // every byte of the file as it is read, to its end.
    void LoadBytes(std::string_view bytes);
    void LoadFile(const std::string& path, BytesDigest* digest = nullptr);

    // ---- lifecycle ----
    // A new budget from the new-budget dialog's choices: from a template, or from Grid.dat
    // and the default terrain rows. False when the dialog was cancelled or a protected
    // template's password was not given.
    bool OnNewDocument();
    // Opens a budget; a protected one asks for its password (three tries). False, with a
    // message, when the file cannot be read; the document is then unchanged. Opened, it
    // removes what saves of the budget killed before they were done left beside it. A save
    // interrupted while it wrote into the file itself is made good first (see SafeFile.h).
    bool OnOpenDocument(const std::string& path);
    // Opens the auto-save copy a process that ended left behind as an unsaved budget: no
    // file, modified, with the copy as its own auto-save copy from now on (deleted with the
    // document). A protected budget's copy asks for the password. False, with a message,
    // when the copy cannot be read or another copy of the program took it over meanwhile.
    bool OpenAutoSaveCopy(const LeftCopy& copy);
    // Writes the document to `path` safely; a failure shows why and keeps the old file.
    bool OnSaveDocument(const std::string& path);
    // Save as (replace set: the document takes the new name) or save a copy. Without a path
    // it asks for one, proposing a name from the project information. A budget that another
    // copy of the program has open is never written over: the person is told who has it and
    // asked for another name (see lockedSaveTargetRefusal). Saving to the file the budget
    // came from, it first makes sure that the file is still the one it was opened from or
    // last saved to (see model/SaveChecks.h); where the file has gone or changed, the person
    // says whether to save anyway, save as, or not save; where the share it was on is not
    // mounted, whether to save as or not save.
    bool DoSave(const std::string& path, bool replace);
    // The Save command: the current file, or save as when the document has none yet.
    bool DoFileSave();

    // ---- auto-save ----
    void OnAutoSaveTick();
    bool AutoSave();
    std::string GetAutoSavePath();
    AutoSaver& autoSaver() { return m_autoSave; }

    // ---- commands ----
    void OnDocPassword();
    void OnDocDefaultLibs();
    void OnDocSaveTemplate();
    bool OnCmdMsg(int commandId) override;

    // ---- deleting and moving records (VordDocEditing.cpp) ----
    // A window deletes or moves a record of the document through these, so that no current
    // pointer above is left on a deleted record or on contents that moved away. `notify` is
    // how the window tells its views (ChangeHint); it is called once per operation.
    using HintSink = std::function<void(const ChangeHint&)>;

    // Deletes the slot at `index` of `array`, any array of this document at any depth.
    // Every current pointer to the record or to a record inside it (the unit projects and
    // norm rows of a deleted project, say) is cleared, then `notify` gets
    // ChangeHint::removed while the record is still alive, then the record is deleted.
    // False, with nothing done, when `array` has no slot at `index`.
    template <class T>
    bool DeleteRecord(ObjArray<T>& array, int index, const HintSink& notify = {}) {
        return DeleteSlots(array.elements(), &array, index, index + 1, notify);
    }
    // Deletes every slot of `array` alike, with one hint (ChangeHint::removed with no record:
    // the whole array). False when it was empty.
    template <class T>
    bool DeleteAllRecords(ObjArray<T>& array, const HintSink& notify = {}) {
        return DeleteSlots(array.elements(), &array, 0, array.count(), notify);
    }
    // Moves the slot at `from` to position `to` of the same array. The record keeps its
    // address, so the current pointers stay on it. `notify` gets ChangeHint::moved. False,
    // with nothing done, when either position is outside the array or they are the same.
    template <class T>
    bool MoveRecord(ObjArray<T>& array, int from, int to, const HintSink& notify = {}) {
        return MoveSlot(array.elements(), &array, from, to, notify);
    }
    // Moves norm row `index` of `item` up (or down) by exchanging the contents of the two
    // rows, as xm::MoveNormUp does; the current norm row follows its contents.
    bool MoveNorm(xm& item, int index, bool up, const HintSink& notify = {});

    // ---- derived rows (model/RowGenerators.h, VordDocGenerators.cpp) ----
    // Each reports whether it changed the document; the caller then marks it modified. A sum
    // too large to store is shown through the prompter.
    EarthworkResult GenerateEarthwork(GenerationWay way);
    bool GenerateTransport(GenerationWay way);
    // Asks the prompter for the concrete conversion first; Cancel generates nothing.
    bool GenerateFoundationMaterials(Zcb& table, GenerationWay way);
    bool GenerateTowerMaterials(Zcb& table, GenerationWay way);
    bool GenerateStringingMaterials(Zcb& table, bool higherLosses, GenerationWay way);
    bool GenerateFittingMaterials(Zcb& table, GenerationWay way);

    // ---- calculation (model/BudgetCalculator.h, model/NormQuantity.h, VordDocCalculation.cpp) ----
    // Recalculates the whole budget (command 计算) and returns the formulas that failed and
    // the totals too large to store, for the budget window to show. The document is not
    // marked modified.
    CalcFailures CalcBudget();
    // Sets one norm row's quantity from the line data and returns the formulas that failed.
    // Recomputes the towers' weights and foundation totals; the document is not marked
    // modified.
    CalcFailures CalcNormQuantity(de& row);

    // ---- what the framework's document keeps ----
    bool IsModified() const { return m_bModified; }
    void SetModifiedFlag(bool modified = true) { m_bModified = modified; }
    const std::string& GetPathName() const { return m_strPathName; }
    void SetPathName(const std::string& path);
    const std::string& GetTitle() const { return m_strTitle; }
    void SetTitle(const std::string& title) { m_strTitle = title; }

    // ---- the window around the document ----
    void setPrompter(Prompter* prompter);
    Prompter& prompter() const;
    // Brings m_strNotes up to date from the notes page before a save or an auto-save.
    std::function<void()> commitNotes;
    // Adds a file to the recent-file list (save as template).
    std::function<void(const std::string&)> addToRecentFiles;
    // Why the budget may not be saved to a file chosen for save as (the file of a budget open
    // in another window); empty when it may. DoSave shows the reason and saves nothing.
    std::function<std::string(const std::string&)> refuseSaveTarget;

    // The id of grid `gridId` (1 to 20) and the name of its section in Grid.dat.
    static const char* GridSectionName(int gridId);

    // Appends one default terrain row per entry of [地形系数] of vord.dat.
    void AddDefaultTerrainRows();
    // Loads the 20 grids from Grid.dat; false (with the message) when it cannot be opened.
    bool LoadGridsFromGridDat();
    // Loads grid `gridId` (1 to 20) into `grid` from a Grid.dat already read, as a new budget
    // does: its [表格] value and the entries of its own section.
    static void LoadGridFromGridDat(GridSet& grid, int gridId, const CSettingsFile& settings);

private:
    struct Scratch {};

    bool DeleteSlots(std::vector<std::unique_ptr<Record>>& slots, const void* container, int begin, int end,
                     const HintSink& notify);
    bool MoveSlot(std::vector<std::unique_ptr<Record>>& slots, const void* container, int from, int to,
                  const HintSink& notify);
    // Clears every current pointer to `record` or to a record inside it.
    void ForgetCurrent(const Record* record);
    explicit CVordDoc(Scratch);  // a scratch document: not on the timer list, never shown

    // Brings the notes up to date and writes the whole document into `file`, adding what it
    // writes to `digest` where one is given; `behind` the making of its bytes, on a thread of
    // its own, where the file is on a share.
    void WriteTo(SafeFileWriter& file, BytesDigest* digest = nullptr, bool behind = false);
    // What a save came to: written; failed, with a message; or nothing put in place, because
    // the check of the file there, which read its bytes meanwhile, found it changed since.
    enum class SaveOutcome { Saved, Failed, FileChanged };
    // OnSaveDocument, adding the bytes written to `digest` where one is given; `onShare`: the
    // file is on a share (fileIsOnShare). Where `check` is given, the new file takes the old
    // one's place only where the check finds nothing.
    SaveOutcome WriteFile(const std::string& path, BytesDigest* digest, bool onShare, FileCheck* check = nullptr);
    // Writes the document to `path` (WriteFile, with `check`); with `remember`, the file
    // written is the one the next 保存 expects.
    SaveOutcome SaveTo(const std::string& path, bool remember, FileCheck* check = nullptr);
    // Takes over every stored member of `other` (which is left with this document's old ones).
    void TakeContents(CVordDoc& other);
    // Reads `path` into `scratch` (LoadFile, with `digest`); false with a message naming the
    // file when it fails.
    bool ReadInto(CVordDoc& scratch, const std::string& path, const std::string& failureIntro,
                  BytesDigest* digest = nullptr);
    // Asks for the password of `scratch` (a document or a template being read), up to three
    // times; a clear-text password that matched is replaced by a record.
    bool CheckPassword(CVordDoc& scratch);
    // Makes good a save of `path` that was interrupted while it wrote into the file: a file
    // the save had begun to write takes the complete copy the save kept. Says what it found
    // and did.
    void RecoverInterruptedSave(const std::string& path);
    // Before the file the budget came from is saved over: whether to save, save as or stop.
    // Where only the file's bytes can tell whether it changed, they are left to `check` to
    // read while the save writes (SaveTo), which asks once they have told.
    ChangedFileChoice CheckFileUnchanged(const std::string& path, std::optional<FileCheck>& check);
    // What the person chooses to do with a file that the check before 保存 found `since`.
    ChangedFileChoice AskAboutFile(const std::string& path, FileSince since);
    // 保存 of a budget whose share is not mounted: 另存为 or 取消, never a write under the mount point.
    ChangedFileChoice AskShareGone(const std::string& path);

    bool m_bModified = false;
    std::string m_strPathName;
    std::string m_strTitle;
    std::optional<SeenFile> m_seen;  // the file last opened or saved, as it was then (not stored)
    Prompter* m_prompter = nullptr;
    bool m_onTimerList;
    AutoSaver m_autoSave;  // the auto-save copy (m_strAutoSavePath) and the tick count (m_nAutoSaveTicks)
};

}  // namespace lumo
