// The layer bar: a permanent command beside whatever command runs, with a bar on the main
// frame whose ribbon shows and sets the active layer of the sheet in the active view (a
// typed new name creates the layer), starts the change-layer command on the selected
// elements and opens the layers dialog. It follows the view that has the focus, the engine's
// transitions and the layer manager's changes, and leaves the command manager when its bar
// goes, the document goes or the environment changes.
#pragma once

#include "afx/targetref.h"
#include "cmdframe/kalcommand.h"
#include "cmdframe/kalpermcreator.h"
#include "com/ref.h"
#include "layerids.h"
#include "tierface/tierauto.h"
#include "verbframe/vexpermribbonmsgtrg.h"

class LayerDialogBar;
class VexComboRibbon;

class KalLayersCmd : public KalCommand<KalLayersCmd, VexPermRibbonMsgTrg>,
                     public KalPermanentRunning<KalLayersCmd> {
  DECLARE_KAL_COMMAND_ON(KalLayersCmd, VexPermRibbonMsgTrg, "dcx\\layer\\KALLAYCMD")

  HRESULT WakeUp(LONG flags) override;
  HRESULT Sleep(LONG flags) override;
  HRESULT WindowProc(IUnknown* document, IUnknown* view, UINT message, WPARAM wParam, LPARAM lParam,
                     LRESULT* result) override;

  // The creator's toggle: the bar hidden when shown, else shown; built when it is missing.
  HRESULT ToggleFromCreator();
  // The layer bar's handlers: its idle update, and its going.
  void UpdateControls();
  void ForgetBar();
  HRESULT Uninstall();
  // The layer manager's change: kind 1 (a layer made) refills the list at the next idle
  // time, any other kind at once.
  void LayersChanged(LONG kind);

 protected:
  void OnChangeLayer();
  void OnLayersDialog();
  void OnComboSelChange();
  void OnComboEditChange() { m_bTyped = true; }
  void OnComboCommit() { CommitTyped(); }
  void OnKeyUp(UINT key, UINT repeat, UINT flags);
  DECLARE_MESSAGE_MAP()

 private:
  HRESULT BuildBar();
  void DestroyBar();
  HRESULT AttachToSheet(IUnknown* view);
  void DetachFromSheet();
  HRESULT FillCombo();
  HRESULT RebuildFor(IUnknown* view);
  HRESULT ActivateNamed(ILayerObject* layer);
  HRESULT CommitTyped();
  HRESULT CreateTyped(const std::wstring& name);
  HRESULT LookUp(const std::wstring& name, com::Ref<ILayerObject>& layer);
  HRESULT RedrawAllViews();
  HRESULT HandleTransition(UINT message, IUnknown* view, LPARAM lParam);
  HRESULT OnViewFocus(IUnknown* view);
  CWnd* Combo() const;
  void EnableControl(UINT id, bool enable);

  bool m_bRefreshPending = false;
  bool m_bTyped = false;
  afx::TargetRef<VexComboRibbon> m_pRibbon;
  LayerDialogBar* m_pBar = nullptr;
  com::Ref<ILayersCollection> m_layers;
  com::Ref<IVexLayerManager> m_changeSink;
  com::Ref<IUnknown> m_lastViewDocument;
};
