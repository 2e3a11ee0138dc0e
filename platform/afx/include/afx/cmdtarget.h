// The base of every class that receives commands, window messages or automation calls:
// routes them through the class's message map, answers IDispatch through its dispatch
// map and COM interfaces through its interface map, and counts its COM references.
//
// Reference counting: an object starts with one reference (its creator's). The count
// reaching 0 calls OnFinalRelease, which deletes the object. An aggregated object (made
// with a controlling outer IUnknown) forwards its external AddRef, Release and
// QueryInterface to the outer object; the outer reaches the object through
// GetInterface(&IID_IUnknown), its non-delegating IUnknown.
#pragma once

#include <memory>

#include "afx/msgmap.h"
#include "afx/object.h"
#include "com/dispatch.h"
#include "com/unknown.h"

struct AFX_DISPMAP;
struct AFX_EVENTSINKMAP;
struct AFX_INTERFACEMAP;

class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)

 public:
  CCmdTarget();
  // The aggregated form: external reference counts and interface queries go to `outer`.
  explicit CCmdTarget(IUnknown* outer);
  ~CCmdTarget() override;

  // Looks the command (id, code) up in the message map and runs its handler; TRUE when a
  // handler took it. pExtra: the CCmdUI of CN_UPDATE_COMMAND_UI. A non-null pHandlerInfo
  // only asks whether a handler exists: none runs.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
  // Runs the message map's handler of a window message; FALSE when the map has none.
  // WM_COMMAND goes to OnCmdMsg.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

  // Automation: after EnableAutomation the object answers IDispatch by its dispatch map.
  void EnableAutomation();
  BOOL IsAutomationEnabled() const { return dispatch_ != nullptr; }
  // The object's IDispatch (null when automation is not enabled), with a reference added
  // when bAddRef.
  IDispatch* GetIDispatch(BOOL bAddRef);
  // The object behind an IDispatch that GetIDispatch gave; null for any other.
  static CCmdTarget* FromIDispatch(IDispatch* dispatch);
  // Placeholders of DISP_PROPERTY_EX for a property that cannot be read or written.
  void GetNotSupported();
  void SetNotSupported();

  // COM identity and reference counts. External* honour aggregation; Internal* are the
  // object's own. Query results carry a reference; E_NOINTERFACE leaves *ppvObj null.
  ULONG ExternalAddRef();
  ULONG ExternalRelease();
  HRESULT ExternalQueryInterface(const IID* iid, void** ppvObj);
  ULONG InternalAddRef();
  ULONG InternalRelease();
  HRESULT InternalQueryInterface(const IID* iid, void** ppvObj);
  // The interface from the interface map (IUnknown: the first one; IDispatch: the
  // dispatch part once automation is enabled), without a reference; null when none.
  void* GetInterface(const IID* iid);
  // The outer object when aggregated, else the object's own IUnknown.
  IUnknown* GetControllingUnknown();
  // Runs when the last reference is released: deletes the object.
  virtual void OnFinalRelease();

  DWORD m_dwRef = 1;
  IUnknown* m_pOuterUnknown = nullptr;

  // The maps, most derived first; each chains to its base class's.
  virtual const AFX_MSGMAP* GetMessageMap() const;
  virtual const AFX_DISPMAP* GetDispatchMap() const;
  virtual const AFX_INTERFACEMAP* GetInterfaceMap() const;
  // The handlers of the events of a dialog's ActiveX controls (afx/eventsink.h).
  virtual const AFX_EVENTSINKMAP* GetEventSinkMap() const;

 protected:
  static const AFX_MSGMAP* GetThisMessageMap();
  static const AFX_DISPMAP* GetThisDispatchMap();
  static const AFX_INTERFACEMAP* GetThisInterfaceMap();
  static const AFX_EVENTSINKMAP* GetThisEventSinkMap();

 private:
  class DispatchPart;
  class InnerUnknown;
  std::unique_ptr<DispatchPart> dispatch_;
  std::unique_ptr<InnerUnknown> inner_;
  friend class DispatchPart;
};
