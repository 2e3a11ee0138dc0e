// The automation object of one engine variable. The engine attaches it to the variable
// (IVexObjectExtension) and hands it to automation clients; its IDispatch is made by the
// engine from the member table of its class. Every change goes through the engine's change
// bracket (FmlBeginChange), is announced and recomputed, so that undo, the variable table
// and dependent dimensions follow.
#pragma once

#include "com/ref.h"
#include "fmlattached.h"
#include "formulacore/automation.h"
#include "formulacore/formulacore.h"

class VariableValueObject final : public FmlAttachedObject<IVexVariableAuto, CLSID_VariableObject> {
 public:
  explicit VariableValueObject(IUnknown*) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;

  // IVexObjectExtension
  HRESULT Attach(IUnknown* engineObject) override;
  HRESULT SetContainer(IUnknown* argument) override;  // forwarded with the host to the engine

  // IVexVariableAuto
  HRESULT put_Name(BSTR name) override;
  HRESULT get_Name(BSTR* name) override;
  HRESULT get_ShortValue(short* value) override;
  HRESULT put_ShortValue(LONG value) override;
  HRESULT put_Value(double value) override;
  HRESULT get_Value(double* value) override;
  HRESULT put_Flags(LONG flags) override;
  HRESULT get_Flags(short* flags) override;
  HRESULT put_Formula(LPCOLESTR formula) override;
  HRESULT get_Formula(BSTR* formula) override;
  HRESULT Delete() override;
  HRESULT get_ValueText(BSTR* text) override;
  HRESULT put_ValueText(BSTR text) override;
  HRESULT GetTextPair(BSTR* first, LONG* code, BSTR* second) override;
  HRESULT SetTriple(LONG a, LONG b, LONG c) override;

 private:
  ~VariableValueObject() override;
  // The change protocol: begin, work, end change and recompute on success, always close;
  // answers the engine's last status when every step succeeded.
  template <class Work>
  HRESULT Change(Work work);
  // The work on the engine variable behind the object; its failure when there is none.
  template <class Work>
  HRESULT Read(Work work);
  // A text of the variable read by text, handed out as a BSTR.
  HRESULT ReadText(BSTR* out, HRESULT (*text)(IUnknown*, LPOLESTR*));

  // The host is the engine variable (its reference is the engine's, while attached).
  IUnknown* m_pTable = nullptr;  // not owned
};
