// The base of every command: the engine creates it by class id, asks it for IVexCommand
// and drives it through Init, WakeUp, WindowProc, OnIdle and Sleep. The base keeps the
// document, view, select set and command manager of the command, routes the view's
// window messages through the command's message map, and offers the services every
// command uses: prompts, undo groups, the solver and device/model conversion.
//
// A command derives from VexMsgTarget (or KalMsgTarget, KalPlace, ...), overrides the
// virtuals it needs (calling the base first) and lists its messages in a message map:
//   BEGIN_MESSAGE_MAP(KalThingCmd, KalPlace)
//     ON_WM_LBUTTONUP()
//     ON_MESSAGE(VexValueEntered, OnValueEntered)
//   END_MESSAGE_MAP()
// While a handler runs, m_pDocument, m_pView and m_pGraphicView are those of the message.
#pragma once

#include "afx/cmdtarget.h"
#include "afx/intfmap.h"
#include "afx/point.h"
#include "basekit/usertext.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/view_interfaces.h"
#include "numerics/numerics.h"

// Asked of a command's IUnknown, answers the VexMsgTarget itself (no reference). Private
// to this engine: the shell reads a running command's prompt and ribbons through it.
VEX_IID(IID_VexMsgTarget, 5A1D0C00-7B31-4E52-9C8D-2F6A11E0B000);

// BeginUndoRecording flag: the group joins the one the caller already has open.
constexpr LONG kVexUndoTransparent = 1;

class VexMsgTarget : public CCmdTarget {
  DECLARE_DYNAMIC(VexMsgTarget)

 public:
  VexMsgTarget();
  explicit VexMsgTarget(IUnknown* outer);  // aggregation
  ~VexMsgTarget() override;

  // The command behind any interface of it; null for other objects. No reference.
  static VexMsgTarget* FromCommand(IUnknown* command);

  // ---- Virtual operations in slot order ---------------------------------------------------
  // Records the document (through SetDocument) and the view (SetView); E_POINTER when the
  // document is missing.
  virtual HRESULT Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments);
  // flags bit 0: final sleep. Each command closes the undo group it opened in its own
  // Sleep; groups still open when the command is destroyed are closed then (as nothing done).
  virtual HRESULT Sleep(LONG flags);
  // flags bit 0: first wake-up.
  virtual HRESULT WakeUp(LONG flags);
  // Idle time after input; count = how many idle calls came since the last input.
  virtual HRESULT OnIdle(LONG count);
  virtual HRESULT Draw(IUnknown* view, HDC dc, LONG flags);
  virtual HRESULT SetCursor(IUnknown* view, LONG hitTest);
  virtual HRESULT GetProperties(LONG what, void* out);
  // The two values the engine asks of a command (its kind and flags); the base has none
  // (E_NOTIMPL, nothing written).
  virtual HRESULT GetProperties(LONG* first, LONG* second);
  // Routes the message through the message map with document and view current; S_FALSE
  // when no handler took it.
  virtual HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                             LRESULT* result);
  virtual HRESULT SetCommandArguments(LPCOLESTR arguments);
  // The command module's resource library; 1 when stored in *out, 0 when not (the base
  // has none: every command module overrides it).
  virtual int GetResourceHandle(HINSTANCE* out);
  // Whether the command runs in this kind of view (the base takes 2D views).
  virtual BOOL ValidViewType(IUnknown* view);
  // The prompt shown in the application's status line.
  virtual HRESULT SetPrompt(const GUserText& prompt);
  virtual HRESULT ClearPrompt();
  // Loads count strings of the module's resource library into prompts; E_FAIL (prompts
  // untouched from the failing one on) when one is missing.
  virtual HRESULT LoadPrompts(int count, const UINT* ids, GUserText* prompts);
  // Runs the relationship solver over what changed.
  virtual HRESULT Calculate();
  // Shows the dynamics lists of the command's display objects (the base has none).
  virtual HRESULT DrawDynamicLists();
  virtual HRESULT SetCustomCursor(UINT cursorId);
  virtual HRESULT ResetCursor();
  // Opens an undo group of the document named by a text id of the module's resource
  // library (or by a text); flags: kVexUndoTransparent.
  virtual HRESULT BeginUndoRecording(UINT textId, LONG flags);
  virtual HRESULT BeginUndoRecording(const wchar_t* text, LONG flags);
  // Closes the group the command opened last: 0 after work (the changes become one undo
  // step), 1 when nothing was done (what the group recorded is undone, no step). S_FALSE
  // when the command has no group open.
  virtual HRESULT EndUndoRecording(LONG nothingDone);
  virtual HRESULT SetView(IUnknown* view);
  virtual HRESULT SetNextView(IUnknown* view);
  virtual HRESULT SetDocument(IUnknown* document);

  // ---- Services -------------------------------------------------------------------------------
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  // Device pixel of the current view <-> model point; E_POINTER without a graphic view.
  HRESULT DCToModel(const POINT& device, tagGPosition2d* model) const;
  HRESULT DCToModel(double pixels, double* distance) const;
  HRESULT ModelToDC(const tagGPosition2d& model, POINT* device) const;

  // What the shell's dump shows: the prompt last set (empty after ClearPrompt).
  const GUserText& CurrentPrompt() const { return m_prompt; }
  // Undo groups opened by this command and not closed yet.
  int OpenUndoGroups() const { return m_nUndoGroups; }
  IVexCommand* GetCommandInterface() { return &m_xCommand; }

 protected:
  // The pause-to-locate member works in the command's current view.
  friend class VexPauseLocate;
  // Releases a counted reference when there is one and forgets it.
  template <class T>
  static void ReleaseAndClear(T*& p) {
    if (p) p->Release();
    p = nullptr;
  }
  // Closes the undo group the command opened last (nothingDone as EndUndoRecording takes
  // it) and opens the next one, named by a text id of the module's resource library.
  HRESULT RestartUndoRecording(LONG nothingDone, UINT textId);
  // The persistence manager of the document (undo groups live there); no reference.
  IVexPersistManager* PersistManager() const { return m_pPersist; }
  void ReleaseEngineObjects();

  IVexView* m_pView = nullptr;                // counted
  IVexGraphicView* m_pGraphicView = nullptr;  // counted
  IVexSelectSet* m_pSelectSet = nullptr;      // counted
  IVexDocument* m_pDocument = nullptr;        // counted
  IVexPersistManager* m_pPersist = nullptr;   // counted
  IVexCommandManager* m_pCmdMgr = nullptr;    // counted
  IUnknown* m_pNextView = nullptr;            // counted
  BOOL m_bDragDropRunning = FALSE;
  GUserText m_prompt;
  int m_nUndoGroups = 0;

  DECLARE_MESSAGE_MAP()
  DECLARE_INTERFACE_MAP()

  BEGIN_INTERFACE_PART(Command, IVexCommand)
    HRESULT STDMETHODCALLTYPE Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) override;
    HRESULT STDMETHODCALLTYPE Sleep(LONG flags) override;
    HRESULT STDMETHODCALLTYPE WakeUp(LONG flags) override;
    HRESULT STDMETHODCALLTYPE OnIdle(LONG* more) override;
    HRESULT STDMETHODCALLTYPE Draw(IUnknown* view, HDC dc, LONG flags) override;
    HRESULT STDMETHODCALLTYPE SetCursor(IUnknown* view, LONG hitTest) override;
    HRESULT STDMETHODCALLTYPE GetCommandName(BSTR* name) override;
    HRESULT STDMETHODCALLTYPE WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam,
                                         LPARAM lParam, LRESULT* result) override;
    HRESULT STDMETHODCALLTYPE SetCommandArguments(LPCOLESTR arguments) override;
  END_INTERFACE_PART(Command)

  // The engine's question whether the command is one-shot: GetProperties(first, second).
  BEGIN_INTERFACE_PART(Properties, IVexCommandProperties)
    HRESULT STDMETHODCALLTYPE GetProperties(LONG* kind, LONG* flags) override;
  END_INTERFACE_PART(Properties)

 private:
  void Construct();
  LONG m_nIdleCount = 0;
};
