/*
 * Turns a menu command id into an OLE verb and runs it on the first selected frame. Init parses
 * the id from the argument text, and WakeUp hands over to RunVerb once the base class has
 * succeeded. Init must come first, because the initial id 0 runs no verb.
 */
#include "oleverbs.h"

#include <cwctype>

#include "cmdframe/kalproperties.h"
#include "com/ref.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/frame_interfaces.h"
#include "drawcore/leader_interfaces.h"
#include "drawcore/select_set.h"
#include "enclosureids.h"
#include "verbframe/vexselectsetwalk.h"

IMPLEMENT_KAL_COMMAND(OleVerbsCmd, VexMsgTarget, CLSID_OleVerbsCmd, kOleVerbProgId)

OleVerbsCmd::~OleVerbsCmd() = default;

namespace {

// The decimal number the text begins with (after blanks); 0 for text without digits.
LONG CommandIdOf(LPCOLESTR text) {
  if (!text) return 0;
  while (std::iswspace(*text)) ++text;
  LONG value = 0;
  // The bound stops the number at nine digits, 999999999 at most, so it can't overflow a LONG.
  for (; *text >= L'0' && *text <= L'9' && value < 100000000; ++text) value = value * 10 + (*text - L'0');
  return value;
}

}  // namespace

HRESULT OleVerbsCmd::Init(IUnknown* document, IUnknown* view, LPCOLESTR arguments) {
  HRESULT hr = VexMsgTarget::Init(document, view, arguments);
  m_commandId = CommandIdOf(arguments);
  return hr;
}

HRESULT OleVerbsCmd::GetProperties(LONG* first, LONG* second) { return KalTellProperties(first, second, kVexOneShotCommand, 0); }

HRESULT OleVerbsCmd::WakeUp(LONG flags) {
  HRESULT hr = VexMsgTarget::WakeUp(flags);
  if (FAILED(hr)) return Report(hr);
  return RunVerb();
}

HRESULT OleVerbsCmd::RunVerb() {
  const com::Ref<IUnknown> first = VexFirstSelected(m_pSelectSet);
  if (!first) return S_OK;
  // Tested before the frame query, so that such an element ends quietly instead of being reported.
  if (com::Ref<IVexFaceManager> faces = COM_QUERY_AS(IVexFaceManager, first.get())) return S_OK;
  com::Ref<IVexOleFrame> frame;
  HRESULT hr = S_OK;
  if (FAILED(hr = first->QueryInterface(IID_IVexOleFrame, frame.put_void()))) return Report(hr);
  // An id outside the range is ignored without an error; 57874 runs verb 2.
  if (m_commandId < kFirstVerbCommand || m_commandId > kLastVerbCommand) return S_OK;
  if (FAILED(hr = frame->DoVerb(m_commandId - kFirstVerbCommand, 0))) return Report(hr);
  return S_OK;
}
