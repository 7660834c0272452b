// The main window TFrm1: every input, the result fields and the calculate button.
// A click on "计  算" runs Button1Click → calc::RunCalculation → Saftvalve/Aear0 → readers →
// this form's EditText/ItemIndex (through calc::Frm1) → results back through SetResultText.
// A failure leaves the handler as an exception; the handler boundary (form/HandlerBoundary.h)
// hands it to the application's error display. The change handlers open, grey out and flag
// inputs; all of them reach the controls through the global Frm1.
#pragma once

#include <QDateTime>
#include <QWidget>
#include <bitset>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "calc/FormBinding.h"
#include "cases/Case.h"
#include "cases/CaseReport.h"
#include "sheet/Sheet.h"

class QAction;
class QCloseEvent;
class QComboBox;
class QContextMenuEvent;
class QPagedPaintDevice;
class QLabel;
class QLineEdit;
class QScrollArea;
class TShape;

namespace calc::rules {
enum class Op : unsigned char;
}

namespace form {
class CrossCheckDialog;
class CrossCheckWarning;
class HelpWindow;
struct CrossCheckView;
class ValveDialog;
struct ValveView;
}

namespace Ui {
class TFrm1;
}

class TFrm1 : public QWidget, public calc::FormBinding {
    Q_OBJECT

public:
    explicit TFrm1(QWidget* parent = nullptr);
    ~TFrm1() override;

    // What the calculation reads and writes, by control name.
    std::string EditText(std::string_view name) const override;
    int ItemIndex(std::string_view name) const override;
    void SetResultText(std::string_view name, const std::string& text) override;

    // Edits: the frame turns red while the text is empty.
    void Edit1Change(QObject* Sender);
    void Edit2Change(QObject* Sender);
    void Edit3Change(QObject* Sender);
    void Edit4Change(QObject* Sender);
    void Edit5Change(QObject* Sender);
    void Edit6Change(QObject* Sender);
    void Edit7Change(QObject* Sender);
    void Edit8Change(QObject* Sender);
    void Edit9Change(QObject* Sender);
    void Edit10Change(QObject* Sender);
    void Edit11Change(QObject* Sender);
    void Edit12Change(QObject* Sender);
    void Edit13Change(QObject* Sender);
    void Edit14Change(QObject* Sender);
    void Edit15Change(QObject* Sender);
    void Edit16Change(QObject* Sender);
    void Edit17Change(QObject* Sender);

    // Selections: open the fields the chosen formulas need, grey out the others.
    void ComboBoxEx1Change(QObject* Sender);
    void ComboBoxEx2Change(QObject* Sender);
    void ComboBoxEx3Change(QObject* Sender);
    void ComboBoxEx4Change(QObject* Sender);
    void ComboBoxEx5Change(QObject* Sender);

    // "计  算": the four results, each written as soon as it is known.
    void Button1Click(QObject* Sender);

    // The calculation sheet of the last calculation that completed without a failure: copied
    // ("复制计算书", Ctrl+Shift+C), printed with a preview ("打印计算书…", Ctrl+P) or exported
    // to a PDF file ("导出 PDF…", atomically), from the window's context menu or the keyboard.
    // Unavailable before such a calculation and after a failed one.
    QAction* CopySheetAction() const { return copySheetAction_; }
    QAction* PrintSheetAction() const { return printSheetAction_; }
    QAction* ExportSheetAction() const { return exportSheetAction_; }
    const sheet::Sheet* LastSheet() const { return lastSheet_.get(); }
    void CopySheet() const;
    void PrintSheet(QPagedPaintDevice* device) const;
    // Writes the sheet to a PDF file; a failure shows a box naming the file and leaves any
    // existing file as it was. Returns whether the file was written.
    bool ExportSheet(const QString& path);
    void ExportSheetWithDialog();

    // The API 521/520/526 cross-check of the last calculation that completed: "对照计算…" from
    // the context menu shows both methods side by side with the case's drainage option; a
    // shortfall shows an amber warning in the free corner below the results (a click opens the
    // comparison). Nothing of it shows before such a calculation, and no warning without a
    // shortfall.
    QAction* CrossCheckAction() const { return crossCheckAction_; }
    const form::CrossCheckView* LastCrossCheck() const { return lastCrossCheck_.get(); }
    void ShowCrossCheck();
    // The case's option "adequate drainage and fire fighting", saved with the case.
    void SetDrainageCredit(bool credit);

    // "选型…" (context menu, and a button in the comparison): the suggested API 526 orifice of
    // the last completed calculation and the checks of the valve chosen for the case, updated as
    // typed. The choice is saved with the case and changes only when the user changes it.
    QAction* ValveSelectionAction() const { return valveAction_; }
    void ShowValveSelection();
    void SetValve(const cases::ValveTexts& valve);

    // Case files (.svcase): "打开算例…" (Ctrl+O), "保存算例" (Ctrl+S), "另存算例为…"
    // (Ctrl+Shift+S) and "算例信息…" (project, tag, note), from the context menu or the keyboard.
    // Once a case is opened or saved the caption names its file and marks unsaved changes, and
    // closing with unsaved changes asks first; before that the window behaves as it always did.
    QAction* OpenCaseAction() const { return openCaseAction_; }
    QAction* SaveCaseAction() const { return saveCaseAction_; }
    QAction* SaveCaseAsAction() const { return saveCaseAsAction_; }
    QAction* CaseInfoAction() const { return caseInfoAction_; }
    // What the controls hold now, with the case's project, tag and note.
    cases::Case CurrentCase() const;
    // Puts a case into the controls as a user would: the five selections in order, then the
    // seventeen texts, each control that changes running its change handler; the result fields
    // are emptied and nothing is calculated.
    void ApplyCase(const cases::Case& c);
    // Reads and checks the whole file, then applies it; a bad file shows a box naming the file
    // and the problem, and changes nothing. Returns whether the case was opened.
    bool OpenCase(const QString& path);
    // Writes the controls' case atomically; a failure shows a box and leaves the old file.
    bool SaveCase(const QString& path);
    bool SaveCurrentCase();  // to the case's file, or asks for one
    bool SaveCaseAs();       // asks for a file
    void OpenCaseWithDialog();
    void EditCaseInfo();
    // The identity and options of `info` (as 算例信息 sets them) become the case's.
    void SetCaseInfo(const cases::Case& info);
    QString CaseFile() const { return caseFile_; }
    bool IsCaseModified() const;
    // Asks for a file to open (forSaving false) or to save to; empty when the user cancels.
    // The platform's file dialogs by default; tests put their own in.
    using FileChooser = std::function<QString(bool forSaving, const QString& suggested)>;
    void SetFileChooser(FileChooser chooser) { fileChooser_ = std::move(chooser); }
    // "水和水蒸气物性…": saturated water and steam by IAPWS-IF97 at the case's relieving pressure
    // (Ps for steam, Pd otherwise), with buttons that type q, and for a liquid marked as water in
    // 算例信息 also M, Z, T and k, into their fields.
    QAction* WaterPropertiesAction() const { return waterPropertiesAction_; }
    void ShowWaterProperties();
    bool IsWaterCase() const;

    // Help: "帮助" (F1) opens the user guide in a non-modal window; "关于" shows name, version,
    // Qt version and licence. Both leave every control of the form as it is.
    QAction* HelpAction() const { return helpAction_; }
    QAction* AboutAction() const { return aboutAction_; }
    form::HelpWindow* ShowHelp();
    void ShowAbout();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateCaseActions();
    void UpdateCaption();
    bool MayDiscardChanges();
    bool MayReplace(const QString& path);
    QString ChooseFile(bool forSaving, const QString& suggested);
    void CreateSheetActions();
    void CreateHelpActions();
    void CreateCrossCheck();
    void CreateWaterProperties();
    void ClearCrossCheck();
    // After a calculation that completed: the comparison's and the selection's views of its
    // report, then everything RefreshCrossCheck shows.
    void ShowReport();
    // The report assessed again with the case's options as they stand (drainage, design pressure,
    // chosen valve, water mark; the calculation is not run), and everything that shows it: the
    // corner, the open dialogs and the sheet.
    void RefreshCrossCheck();
    // The case's one status in the corner (two lines, the reasons on hover).
    void ShowStatus();
    void CreateValveSelection();
    void ClearValveSelection();
    // The fields the last completed calculation ran on, with the case's options as they stand.
    cases::Case ReportCase() const;
    void ShowPrintPreview();
    void EnableSheetActions(bool enabled);
    void ApplyInitialState();
    void ConnectHandlers();
    void ConnectCombo(QComboBox* combo, void (TFrm1::*handler)(QObject*));
    // The change handlers' steps (form/Form1Handlers.cpp), reaching the controls through Frm1.
    static QWidget* Control(std::string_view name);
    static void FlagIfEmpty(std::string_view edit);
    static void RunSelectionRules(std::string_view combo);
    static void ApplyRule(calc::rules::Op op, QWidget* control);
    void FocusFailedEdit();

    std::unique_ptr<Ui::TFrm1> ui;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* clientArea_ = nullptr;
    std::map<std::string, QLineEdit*, std::less<>> edits_;
    std::map<std::string, QComboBox*, std::less<>> combos_;
    std::map<std::string, QLabel*, std::less<>> results_;

    // While a calculation runs, the edit read last; the one whose text failed in the last click.
    mutable bool recordingReads_ = false;
    mutable std::string lastRead_;
    mutable std::bitset<cases::kFieldCount> readDuringClick_;  // Edit1 = bit 0
    std::string failedEdit_;
    // The report of the last calculation that completed, the case it ran on and when; the sheet
    // of it.
    std::unique_ptr<cases::CaseReport> report_;
    cases::Case reportCase_;
    QDateTime reportWhen_;
    std::unique_ptr<sheet::Sheet> lastSheet_;
    QAction* copySheetAction_ = nullptr;
    QAction* printSheetAction_ = nullptr;
    QAction* exportSheetAction_ = nullptr;

    QString caseFile_;         // empty until a case is opened or saved
    cases::Case savedCase_;    // what the file holds
    cases::Case caseInfo_;     // project, tag and note of the case in the window
    FileChooser fileChooser_;
    QAction* openCaseAction_ = nullptr;
    QAction* saveCaseAction_ = nullptr;
    QAction* saveCaseAsAction_ = nullptr;
    QAction* caseInfoAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QAction* waterPropertiesAction_ = nullptr;
    form::HelpWindow* helpWindow_ = nullptr;  // a child window, made on first use

    std::unique_ptr<form::CrossCheckView> lastCrossCheck_;
    QAction* crossCheckAction_ = nullptr;
    form::CrossCheckWarning* crossWarning_ = nullptr;
    form::CrossCheckDialog* crossDialog_ = nullptr;  // while it is open

    std::unique_ptr<form::ValveView> lastValveView_;
    QAction* valveAction_ = nullptr;
    form::ValveDialog* valveDialog_ = nullptr;  // while it is open
};

// The one main form for the whole run.
extern TFrm1* Frm1;

// Creates the main form into Frm1 and makes it the form the calculation reads.
// The caller owns it; destroying it clears Frm1.
std::unique_ptr<TFrm1> CreateFrm1();
