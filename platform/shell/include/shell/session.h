// A session of the headless application: the host (clock, input, event log, scripted user,
// registry, modules folder), the registered modules, the engine's application with one
// document and its view, and the command manager that runs commands in it. drawshell and
// the tests drive the system through this one API.
#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "com/com.h"
#include "shell/callargument.h"
#include "win/windows.h"

namespace drawcore {
class CommandManager;
class Document;
class View;
}  // namespace drawcore

namespace shell {

struct SessionOptions {
  std::filesystem::path modulesFolder;
  std::filesystem::path registryFolder;  // empty: the registry lives in memory only
  // The program's file (GetModuleFileName of the executable; its folder is the application
  // folder); empty: the running executable.
  std::filesystem::path programPath = {};
};

struct RegisteredClass {
  CLSID clsid{};
  std::wstring progId;
  std::wstring moduleFile;  // file name within the modules folder
  bool changed = false;     // the registry entered it otherwise before the registration that found it
};

// The window the pointer acts in and its device/model transform: W x H pixels, SCALE model
// units per pixel, model point (x0, y0) at the bottom-left corner, y up.
struct ViewGeometry {
  int width = 800;
  int height = 600;
  double scale = 1.0;
  double x0 = 0.0;
  double y0 = 0.0;
};

class Session {
 public:
  explicit Session(const SessionOptions& options);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Loads every module of the modules folder (*.dcx, *.dax, *.dvx), writes the class id and
  // program id of each of its factories into the registry, and unloads it again. A module
  // without class library factories (a plain COM server) registers itself through its
  // DllRegisterServer. A module that refuses to load is reported in the event log and skipped.
  // A folder registered before, and unchanged since, is registered again from what was kept
  // then (registration_cache.h), without loading its modules. Each class tells whether the registry entered it otherwise before (RegisteredClass::changed).
  const std::vector<RegisteredClass>& RegisterModules();
  const std::vector<RegisteredClass>& Registered() const { return registered_; }

  // The class id named by "{class id}" or a program id; a program id that several classes
  // share is refused with a message naming every one of them.
  bool ResolveClass(const std::string& name, CLSID* clsid, std::string* error) const;
  // Starts the command through the command manager (its module loaded on demand); the
  // command running before ends first.
  bool Start(const std::string& name, const std::string& argument, std::string* error);
  // Makes the command named ("{class id}" or a program id) the view's idle command, the one
  // that runs whenever no other command does (the running command, if any, keeps running
  // and the idle command follows it); "" removes the idle command (final sleep, release).
  bool SetIdle(const std::string& name, std::string* error);
  // Whether the command named (a program id or "{class id}") can run now, as a menu asks
  // before it shows the command greyed or not: its module's VexDllCommandActive with the
  // active document, view and select set, and the argument text. The running command goes
  // on. An event "commandActive" records the answer (text the name, caption the braced
  // class id, answer 0 disabled, 1 enabled, 2 checked and disabled, 3 checked and enabled);
  // false with a message for a name that resolves to no class.
  bool AskCommandActive(const std::string& name, const std::string& argument, std::string* error);
  // Ends the running command (final sleep, release).
  void StopActiveCommand();
  IUnknown* ActiveCommand() const;
  std::string ActiveCommandName() const;

  drawcore::Document* Document() const { return document_; }
  drawcore::View* DocumentView() const { return documentView_; }
  drawcore::CommandManager* Commands() const { return commands_; }

  // Undo and redo count steps; the running command ends first, as before any undo. False
  // with a message when fewer steps exist.
  bool Undo(int count, std::string* error);
  bool Redo(int count, std::string* error);

  void SetView(const ViewGeometry& view);
  // The view as it shows the document now: the last `view` as navigation (zoom, pan, fit)
  // left it.
  ViewGeometry View() const;
  HWND ViewWindow() const { return viewWindow_; }
  // Model point -> client pixel of the view window.
  POINT ToDevice(double x, double y) const;
  // Whether the model point's pixel fits the 16-bit coordinates of a window message.
  bool FitsWindowMessages(double x, double y) const;
  // The screen size the system metrics report.
  void SetScreen(int width, int height);
  // The scale of the document's sheet, paper length per model length (0.002 draws at 1:500):
  // paper sizes, such as a dimension's text height, are drawn at it.
  void SetSheetScale(double paperPerModel);
  // A new sheet of the document, in the background group when asked; a name a sheet has
  // already is refused.
  bool AddSheet(const std::wstring& name, bool background, std::string* error);
  // The view shows the sheet; new elements go there.
  bool ShowSheet(const std::wstring& name, std::string* error);
  // The display unit of lengths, by its abbreviation ("m", "mm", "cm", "km", "in", "ft",
  // "yd", "mi"); the permanent commands then hear the engine's units-changed message.
  bool SetLengthUnit(const std::string& unit, std::string* error);
  // The application's flag that lets the links dialog say why a link stays: "0" or "1".
  bool SetLinkRefusalMessage(const std::string& value, std::string* error);

  // Pointer and keyboard input, as the window messages a user's actions produce. Modifier
  // bits (shell::Modifier) are held for every message of the action and released after it.
  void Move(double x, double y, int modifiers = 0);
  void Press(double x, double y, int modifiers = 0);
  void Release(double x, double y, int modifiers = 0);
  void Click(double x, double y, int modifiers = 0);
  void RightClick(double x, double y, int modifiers = 0);
  void DoubleClick(double x, double y, int modifiers = 0);
  void Drag(double x1, double y1, double x2, double y2, int steps, int modifiers = 0);
  void Key(int virtualKey, int modifiers = 0);
  // Types text as a keyboard does: per character its key down (the key of a letter, digit
  // or space; no key for other characters), the character, its key up.
  void Chars(const std::wstring& text);
  // A key held across the actions that follow (VK_SHIFT, VK_CONTROL and VK_MENU among them):
  // down until KeyUp, in the key state and the mouse messages' flags meanwhile.
  void KeyDown(int virtualKey);
  void KeyUp(int virtualKey);
  // Moves the virtual clock, firing due timers.
  void Wait(DWORD milliseconds);
  // Delivers every posted message, then gives the running command its idle call.
  void Pump();

  // Ribbon input of the running command, as a user gives it: text typed into a field and
  // entered (a bare number in the field's display unit, or with its unit), a lock released,
  // a button pressed. False with a message when no awake ribbon has that control; text that
  // is no value is refused by the ribbon itself with a beep, as for a user.
  bool TypeIntoRibbon(int field, const std::string& text, std::string* error);
  bool UnlockRibbonField(int field, std::string* error);
  bool PressRibbonButton(int button, std::string* error);
  // A choice from a list of an awake ribbon: entry (its text, found ignoring case, or "#N"
  // from 0) of combo box, list box or value set control; its owner hears the choice as
  // from the user (even of the entry already chosen). False with a message when there is
  // no such control or entry.
  bool ChooseInRibbon(int control, const std::string& entry, std::string* error);
  // Text typed into the edit field of combo box combo of an awake ribbon (replacing what
  // it showed), then the focus moves on to the ribbon, as a user tabbing away.
  bool EditRibbonCombo(int combo, const std::string& text, std::string* error);
  // The user points at, then clicks, entry (from 1) of the open pick list, with the keys held
  // now; false when no list is open or it has no such entry.
  bool Pick(int entry, std::string* error);
  // Writes a registry value under root\\subKey (the key made when missing): a number as a
  // DWORD, anything else as text. False with a message when the registry refuses it.
  bool SetRegistryValue(HKEY root, const std::string& subKey, const std::string& name, const std::string& value,
                        bool numeric, std::string* error);
  // The running command's prompt ("" when it shows none).
  std::string Prompt() const;

  // Elements a script makes, each added to the document as one undo step of its own (the
  // running command ends first, as before an undo). False with a message when the engine
  // refuses what was given; then nothing is added.
  // A line string through the vertices (x, y pairs), open or closed.
  bool MakeLineString(const std::vector<double>& vertices, bool closed, std::string* error);
  // A complex string of pieces, one letter each: 'l' a line from (x1, y1) to (x2, y2), 'a' a
  // circular arc from (x1, y1) through (x2, y2) to (x3, y3); their values one after another.
  bool MakeComplexString(const std::string& pieces, const std::vector<double>& values, std::string* error);
  // The count frontmost elements of the document (the last placed) become the members of a
  // new group in their drawing order; the group takes their place.
  bool MakeGroup(int count, std::string* error);
  // A symbol: values are its origin x y, the half width of its marker, then its connection
  // points (x, y pairs). The command it names for a right click: commandKind -1 none, 0 a
  // command class ("{class id}" in command), 1 a macro (its name in command) with its
  // arguments, 2 the association of the third kind. file: the symbol file it shows (a symbol
  // linked to it); empty for none.
  bool MakeSymbol(const std::vector<double>& values, int commandKind, const std::string& command,
                  const std::string& arguments, std::string* error, const std::string& file = {});

  // Selects the relationship of a kind (as the dump names it: "offset", "connect", ...) that
  // comes index-th (from 1) in the dump's list: the select set then holds it alone, as after a
  // click of the select tool on it; when there is none such it is emptied, as after a click on
  // empty space (a scene played without what it builds on goes on). False with a message when
  // the select set refuses it.
  bool SelectRelationship(const std::string& kind, int index, std::string* error);
  // The style manager's step with a style editor (program id or {class id}): a new style made
  // on its sheet (the next sheet answer) from the style of name, or from the active style
  // when name is empty; or the style of name applied to the select set. A sheet the user
  // cancels is no error; false with a message for an unknown editor or style, or a failure.
  bool RunStyleEditor(const std::string& editor, bool apply, const std::string& name, std::string* error);
  // The property sheet of the Nth symbol from the front (1 the last placed) as the symbol
  // commands open it: ordinal 3 of the symbol dialogs module, with the document and the
  // symbol; the next sheet answer works it. Its answer is recorded as an event
  // "symbolProperties" (textId the symbol's id, hr the answer); a sheet that could not be
  // set up, a missing module or symbol fail the action.
  bool EditSymbolProperties(int fromLast, std::string* error);
  // The shell's property sheet of files with the pages of one property page extension (a
  // program id or {class id}): the extension is made, handed the files and asked for its
  // pages, which the next `answer sheet` works. Event{"shellProperties", caption = the
  // extension, text = the files one a line, hr = what setting it up answered, answer = how the
  // sheet ended}. False (the script stops) when the class is unknown or the extension added
  // no page.
  bool ShowShellProperties(const std::string& extension, const std::vector<std::string>& files,
                           std::string* error);

  // The document's variables (each change one undo step, the running command ended first).
  // A variable of a unit type (formulacore's) with a formula or value text; a formula or value
  // text given to the variable or dimension of that name; the fromLast-th dimension from the
  // front (1 the last placed) named. False with a message when the engine refuses.
  bool MakeVariable(const std::string& name, const std::string& text, LONG unitType, std::string* error);
  bool SetVariableFormula(const std::string& name, const std::string& text, std::string* error);
  bool NameDimension(int fromLast, const std::string& name, std::string* error);
  // The variable table, as the engine's toggle opens it on the document and closes it again
  // (the module formulagrid.dvx loaded on the first toggle; its document hooks then follow
  // the session's saves and opened files). False with a message when the module is missing.
  bool ToggleVariableTable(std::string* error);
  // The user types text into a cell of the open variable table's grid (column 0 type, 1
  // name, 2 value, 3 formula), or right-clicks a row (the context menu answers the next
  // "answer menu"). False with a message when no table is open, the cell does not exist or
  // does not take the text.
  // A row of the open variable table: its number, the name in its name cell, or `last`.
  bool TypeIntoVariableTable(const std::string& row, int column, const std::string& text, std::string* error);
  bool RightClickVariableTable(const std::string& row, std::string* error);
  bool TypeIntoVariableTable(int row, int column, const std::string& text, std::string* error) {
    return TypeIntoVariableTable(std::to_string(row), column, text, error);
  }
  bool RightClickVariableTable(int row, std::string* error) { return RightClickVariableTable(std::to_string(row), error); }
  // The user clicks a row of the open variable table, then chooses entry (its text, found
  // ignoring case, or "#N" from 0) of the table's unit box: the selected variables take
  // that unit. False with a message when no table is open or it has no such row or entry.
  bool ChooseVariableTableUnit(const std::string& row, const std::string& entry, std::string* error);
  // The user moves the pointer over a row of the open variable table; over its last row,
  // the empty one, the pointer has left the rows that stand for something. False with a
  // message when no table is open or it has no such row.
  bool PointAtVariableTableRow(const std::string& row, std::string* error);
  HMODULE VariableTableModule() const { return tableModule_; }
  // Calls a method (or reads a property) of the document's variables collection by name, its
  // arguments whole numbers, real numbers or texts (CallArgument); an event "variablesCall"
  // records the member (text), the result (caption: a text, a number, or an object's name) and
  // the result code (hr). False, calling nothing, when the collection has no such member or
  // a number lies beyond what its argument takes.
  bool CallVariables(const std::string& method, const std::vector<CallArgument>& arguments, std::string* error);
  // Calls MEMBER of an automation wrapper of the view's layers, as one undo step: of the
  // sheet's layers collection (target "layers"), of its layer named layer ("layer"), or of
  // the view's display filter set ("viewlayers", made on first use). Arguments as for
  // CallVariables; a property given one argument is set. An event "layersCall" records the
  // member, what it gave and its result code; a member the object lacks, or layers no
  // module serves, stop the script.
  bool CallLayers(const std::string& target, const std::string& layer, const std::string& member,
                  const std::vector<CallArgument>& arguments, std::string* error);
  // Calls MEMBER of the document's frame styles collection (Item, Count, Add, Remove, ...)
  // or of its character formats collection (Count, Item by name or position from 1, Remove),
  // each as one undo step, arguments as for CallVariables. Events "frameStylesCall"
  // and "charFormatsCall" record each call as "variablesCall" does; a member the collection
  // lacks, or a collection no module serves, stop the script.
  bool CallFrameStyles(const std::string& member, const std::vector<CallArgument>& arguments, std::string* error);
  bool CallCharFormats(const std::string& member, const std::vector<CallArgument>& arguments, std::string* error);

  // A macro the session's macro runtime knows: name, path, "{class id}" (empty: a program),
  // flags word and, in details, its codebase, help file, help context and title. False with
  // a message for a malformed class id.
  bool DeclareMacro(const std::string& name, const std::string& path, const std::string& clsid, int flags,
                    const std::vector<std::string>& details, std::string* error);

  void QueueAnswer(win::UserAnswer answer);
  // Whether the scripted user could take every step of the dialog and sheet answers since the
  // last call; false with a message naming the step it could not take (an entry a list does
  // not have), after which that answer's steps stopped.
  bool AnswersTaken(std::string* error);
  win::EventLog& Events();

  // The document as JSON (the dump) and as SVG; false with a message when the file cannot
  // be written.
  bool Dump(const std::filesystem::path& file, std::string* error) const;
  bool SaveSvg(const std::filesystem::path& file, std::string* error) const;
  // The document as a document file (drawcore/document_format.h), written beside the target
  // and renamed over it, so a failed save leaves the earlier file as it was; the target rules
  // are the dump's. A read-only target is refused (access denied) and left as it is. Over
  // the damaged file the document was opened from, the user is asked first (a Yes/No
  // message box, No the default): No writes nothing. False with a message on failure.
  bool SaveDocumentFile(const std::filesystem::path& file, std::string* error);
  // Opens a document file in place of the session's document: the running and the idle
  // command end, the view is made again on the opened document with the same window
  // geometry, nothing is selected and the undo history is empty. A file that does not open
  // leaves the session's document as it was; false with a message (naming what damage kept
  // from being read, where it tells). A file damaged in places opens with what could be
  // read, and a message box names the file and each element left out.
  bool OpenDocumentFile(const std::filesystem::path& file, std::string* error);
  std::string DumpText() const;

  // Input and timer messages that reached the view window, oldest first: the most recent
  // kViewMessagesKept of them at least, never more than twice as many (the older half goes
  // at once), so a long session's memory stays flat.
  static constexpr size_t kViewMessagesKept = 4096;
  const std::vector<MSG>& ViewMessages() const { return viewMessages_; }

 private:
  // Registers the modules folder (or repeats what registering it found before).
  void RegisterFolder();
  bool LoadAndRegister(const std::filesystem::path& file, bool* plainServer = nullptr);
  void RegisterPlainServer(HMODULE module, const std::filesystem::path& file);
  static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  void OpenDocument();
  // Makes the session's view on its document.
  void MakeView();
  // The variable table's document hook of that name, when its module is loaded.
  void CallTableHook(const char* name, IUnknown* document);
  void CloseVariableTable();
  void Send(UINT message, POINT device, WPARAM buttons);
  void MoveTo(POINT device, WPARAM buttons);
  void HoldModifiers(int modifiers, bool down);
  // A mouse button going down or up, and the message the view is sent for it.
  struct ButtonStep {
    int virtualKey;
    bool down;
    UINT message;
  };
  static constexpr ButtonStep kLeftDown{VK_LBUTTON, true, WM_LBUTTONDOWN};
  static constexpr ButtonStep kLeftDownAgain{VK_LBUTTON, true, WM_LBUTTONDBLCLK};
  static constexpr ButtonStep kLeftUp{VK_LBUTTON, false, WM_LBUTTONUP};
  static constexpr ButtonStep kRightDown{VK_RBUTTON, true, WM_RBUTTONDOWN};
  static constexpr ButtonStep kRightUp{VK_RBUTTON, false, WM_RBUTTONUP};
  void StepButton(const ButtonStep& step, POINT device);
  // The pointer goes to (x, y) with the modifiers held, and there the buttons step in turn.
  void PointerGesture(double x, double y, int modifiers, std::initializer_list<ButtonStep> steps);
  WPARAM MouseFlags(WPARAM buttons) const;
  void PostKey(int virtualKey, bool down);

  SessionOptions options_;
  std::vector<RegisteredClass> registered_;
  ViewGeometry view_;
  HWND viewWindow_ = nullptr;
  POINT pointer_ = {-1, -1};
  bool pointerKnown_ = false;
  drawcore::Document* document_ = nullptr;        // held by the application
  drawcore::View* documentView_ = nullptr;        // counted
  drawcore::CommandManager* commands_ = nullptr;  // held by the application
  WNDPROC viewProc_ = nullptr;                    // the view's own window procedure
  std::vector<MSG> viewMessages_;
  bool held_[256] = {};  // keys held by KeyDown: an action's modifiers leave them down
  HMODULE tableModule_ = nullptr;  // the variable table's module, once toggled
};

}  // namespace shell
