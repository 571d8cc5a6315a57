#pragma once

// The editor window: shows a text file (the sweep's results file above all), lets the user
// edit, search, print and save it, and asks before a close would lose changes. It is created
// hidden once, at start-up, and shown only modally. Files keep their bytes: see TextFile.h.

#include "TextFile.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QColor;
class QEventLoop;
class QFileDialog;
class QLabel;
class QsciMacro;
class QToolBar;
class TFindDialog;
class TIniEditor;
class TIniLexer;
class TIniPrinter;
class TReplaceDialog;

class TIniPadForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TIniPadForm(QWidget* parent = nullptr);
    ~TIniPadForm() override;

    // The file that LoadFile reads and Save writes; setting it does nothing else.
    const std::string& FileName() const { return FFileName; }
    void SetFileName(const std::string& Value) { FFileName = Value; }
    // True from the first edit after the last load or save.
    bool Modified() const { return FModified; }

    // Replaces the text with the file FileName names; does nothing at all when the name is
    // empty or names no file. Raises EInOutError when the file cannot be read; the text, the
    // caption and Modified then stay as they were.
    void LoadFile();
    // Writes the text to FileName. Raises EInOutError on failure, leaving the old file whole
    // and the caption and Modified as they were.
    void SaveFile();

    // Shows the window modally until it is closed; returns mrOk when a close was allowed.
    int ShowModal();

    // The address Browse Web Site opens; the action is enabled only with one.
    void SetWebAddress(const std::string& Address);

    TIniEditor* Editor() const { return SynEdit1; }
    TIniPrinter& Printer() const { return *SynEditPrint1; }

    // Handlers, named after their component and event.
    void FormCreate();
    bool FormCloseQuery();
    void Exit1Click();
    void FileOpen1BeforeExecute(QFileDialog& Dialog);
    void FileOpen1Accept(const QString& ChosenFile);
    void FileSave1Execute();
    void FileSaveAs1BeforeExecute(QFileDialog& Dialog);
    void FileSaveAs1Accept(const QString& ChosenFile);
    void FilePrint1Execute();
    void FileNew1Execute();
    void ColorSelect1Accept(const QColor& Color);
    void SynEdit1DropFiles(const QStringList& Files);
    void Statistics1Click();
    void LineNumbers1Click();
    void SearchFindExecute();
    void SearchReplaceExecute();
    void FindDialog1Find();
    void ReplaceDialog1Find();
    void ReplaceDialog1Replace();
    void SynEdit1GutterClick(int Line);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void CreateComponents();
    void CreateActions();
    void CreateMenus();
    void ConnectHandlers();
    QAction* NewAction(const char* Name, const char* Category, const QString& Caption,
                       const QString& Hint, const QKeySequence& Key, int Picture);
    void FileOpen1Execute();
    void FileSaveAs1Execute();
    void FilePrintSetup1Execute();
    void ColorSelect1Execute();
    void BrowseURL1Execute();
    void MacroRecordExecute();
    void MacroPlayExecute();
    void UpdateEditActions();
    QFileDialog& FileDialog(QFileDialog*& Dialog, bool Save);

    void SetModified(bool Value);
    bool QuerySave();
    void EditorChange();

    // The two fields of the window.
    bool FModified = false;
    std::string FFileName;

    TTextEncoding FEncoding = TTextEncoding::teUtf8;
    std::string FWebAddress;
    int FModalResult = 0;
    QEventLoop* FModalLoop = nullptr;
    bool FMacroRecording = false;

    QToolBar* ToolBar1 = nullptr;
    TIniEditor* SynEdit1 = nullptr;
    TIniLexer* SynIniSyn1 = nullptr;
    QLabel* StatusPanel0 = nullptr;
    QLabel* StatusPanel1 = nullptr;
    QsciMacro* SynMacroRecorder1 = nullptr;
    std::unique_ptr<TIniPrinter> SynEditPrint1;
    TFindDialog* FindDialog1 = nullptr;
    TReplaceDialog* ReplaceDialog1 = nullptr;
    QFileDialog* FileOpen1Dialog = nullptr;
    QFileDialog* FileSaveAs1Dialog = nullptr;

    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* EditSelectAll1 = nullptr;
    QAction* EditUndo1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* FileSave1 = nullptr;
    QAction* FileSaveAs1 = nullptr;
    QAction* FilePrintSetup1 = nullptr;
    QAction* BrowseURL1 = nullptr;
    QAction* FileNew1 = nullptr;
    QAction* FilePrint1 = nullptr;
    QAction* ColorSelect1 = nullptr;
    QAction* SearchFind = nullptr;
    QAction* SearchReplace = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Statistics1 = nullptr;
    QAction* LineNumbers1 = nullptr;
    QAction* About1 = nullptr;
    QAction* MacroRecord1 = nullptr;
    QAction* MacroPlay1 = nullptr;
};
