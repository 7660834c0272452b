// The main window TFrm1: every input, the result fields and the calculate button.
// A click on "计  算" runs Button1Click → calc::RunCalculation → Saftvalve/Aear0 → readers →
// this form's EditText/ItemIndex (through calc::Frm1) → results back through SetResultText.
// A failure leaves the handler as an exception; the handler boundary (form/HandlerBoundary.h)
// hands it to the application's error display. The change handlers open, grey out and flag
// inputs; all of them reach the controls through the global Frm1.
#pragma once

#include <QWidget>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "calc/FormBinding.h"
#include "form/CalculationSheet.h"

class QAction;
class QComboBox;
class QContextMenuEvent;
class QPagedPaintDevice;
class QLabel;
class QLineEdit;
class QScrollArea;
class TShape;

namespace form {
class HelpWindow;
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
    // ("复制计算书", Ctrl+Shift+C) or printed with a preview ("打印计算书…", Ctrl+P), from the
    // window's context menu or the keyboard. Unavailable before such a calculation and after a
    // failed one.
    QAction* CopySheetAction() const { return copySheetAction_; }
    QAction* PrintSheetAction() const { return printSheetAction_; }
    const form::CalculationSheet* LastSheet() const { return lastSheet_.get(); }
    void CopySheet() const;
    void PrintSheet(QPagedPaintDevice* device) const;

    // Help: "帮助" (F1) opens the user guide in a non-modal window; "关于" shows name, version,
    // Qt version and licence. Both leave every control of the form as it is.
    QAction* HelpAction() const { return helpAction_; }
    QAction* AboutAction() const { return aboutAction_; }
    form::HelpWindow* ShowHelp();
    void ShowAbout();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void CreateSheetActions();
    void CreateHelpActions();
    void ShowPrintPreview();
    std::unique_ptr<form::CalculationSheet> MakeSheet(const std::set<std::string, std::less<>>& editsRead) const;
    void ApplyInitialState();
    void ConnectHandlers();
    void ConnectCombo(QComboBox* combo, void (TFrm1::*handler)(QObject*));

    std::unique_ptr<Ui::TFrm1> ui;
    QScrollArea* scrollArea_ = nullptr;
    QWidget* clientArea_ = nullptr;
    std::map<std::string, QLineEdit*, std::less<>> edits_;
    std::map<std::string, QComboBox*, std::less<>> combos_;
    std::map<std::string, QLabel*, std::less<>> results_;

    // Edits read by the calculation running now, for the sheet.
    mutable bool recordingReads_ = false;
    mutable std::set<std::string, std::less<>> editsRead_;
    std::unique_ptr<form::CalculationSheet> lastSheet_;
    QAction* copySheetAction_ = nullptr;
    QAction* printSheetAction_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    form::HelpWindow* helpWindow_ = nullptr;  // a child window, made on first use
};

// The one main form for the whole run.
extern TFrm1* Frm1;

// Creates the main form into Frm1 and makes it the form the calculation reads.
// The caller owns it; destroying it clears Frm1.
std::unique_ptr<TFrm1> CreateFrm1();
