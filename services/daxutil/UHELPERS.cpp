/*
 * Puts graphics into a drawing document, removes them again and tells the engine about changes to
 * them. The document is reached through its IVexPersistManager, found from a context object or,
 * when there is none, from the active document. Adding and registering are separate calls:
 * AddGraphicToDocument neither registers the graphic nor recomputes.
 */
#include "daxutil/UHELPERS.h"

#include "basekit/errors.h"
#include "com/ref.h"
#include "drawcore/app_interfaces.h"
#include "drawcore/eng.h"

#define VEX_SOURCE_PATH "services\\daxutil\\UHELPERS"

namespace {


// The persistence manager of context's document, or context itself asked as one; with the
// latter, a missing container comes from the manager's default container.
HRESULT ManagerOfContext(IUnknown* context, com::Ref<IVexPersistManager>& manager, com::Ref<IUnknown>& container) {
  HRESULT hr = EngGetObjectDocument(context, manager.put());
  // On this path container stays as the caller gave it, possibly null; AddGraphicToDocument then
  // asks the engine for one.
  if (SUCCEEDED(hr) && manager) return S_OK;
  manager = COM_QUERY_AS(IVexPersistManager, context, &hr);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (!container && FAILED(hr = manager->GetDefaultContainer(container.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

// The active document's persistence manager and, when none was given, its default container.
HRESULT ActiveManager(com::Ref<IVexPersistManager>& manager, com::Ref<IUnknown>& container) {
  com::Ref<IVexApplicationService> application;
  HRESULT hr = EngGetApplication(IID_IVexApplicationService, application.put_void());
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = application->GetActiveDocument(IID_IVexPersistManager, manager.put_void())))
    return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (!container && FAILED(hr = manager->GetDefaultContainer(container.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return S_OK;
}

}  // namespace

HRESULT AddGraphicToDocument(IUnknown* context, IUnknown* graphic, LONG passA, IUnknown* container, LONG passB) {
  if (!graphic) return HRerr(E_FAIL, nullptr, VEX_SOURCE_PATH, __LINE__);
  // A graphic already in a document counts as success, so adding it again changes nothing.
  if (EngIsInDocument(graphic) == 1) return S_OK;
  com::Ref<IUnknown> target(container);
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = context ? ManagerOfContext(context, manager, target) : ActiveManager(manager, target);
  if (FAILED(hr)) return hr;
  if (!target && FAILED(hr = EngGetAddContainer(context, target.put()))) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  hr = manager->AddObject(graphic, passA, target ? target.get() : kVexNoContainer, passB);
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// Null counts as nothing to do. The recompute is optional, so a caller registering several objects
// can ask for it with the last one alone.
HRESULT RegisterAddedGraphic(IUnknown* object, BOOL recompute) {
  if (!object) return S_OK;
  HRESULT hr = EngRegisterNewObject(object);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (recompute && FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

// Detaching comes first because it needs the graphic's id and manager while the graphic still
// exists; without a manager or a detach service the deletion goes ahead directly. The recompute
// runs after the deletion, so an error from here does not prove that the graphic is still there.
HRESULT DeleteGraphic(IUnknown* graphic) {
  if (!graphic) return S_OK;
  com::Ref<IVexPersistManager> manager;
  EngGetObjectDocument(graphic, manager.put());
  com::Ref<IUnknown> detacher;
  if (manager) manager->GetDetachService(detacher.put());
  if (detacher) {
    LONG objectId = 0;
    manager->GetObjectId(graphic, &objectId, 0);
    EngDetachBeforeDelete(detacher.get(), &objectId, manager.get(), 0);
  }
  HRESULT hr = EngDeleteObject(graphic);
  if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  if (FAILED(hr = EngRecompute())) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  return hr;
}

HRESULT MarkGraphicModified(IUnknown* object, REFIID iid) { return object ? EngNotifyModify(object, iid) : S_OK; }

// Takes object as something inside a document first, then as the persistence manager itself. If
// the engine reports success but gives no manager, that code is returned and graphics is not
// written, so success alone does not prove there is a container.
HRESULT GetDocumentGraphics(IUnknown* object, IVexGraphicContainer** graphics) {
  com::Ref<IVexPersistManager> manager;
  HRESULT hr = EngGetObjectDocument(object, manager.put());
  if (FAILED(hr)) {
    manager = COM_QUERY_AS(IVexPersistManager, object, &hr);
    if (FAILED(hr)) return HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__);
  }
  if (!manager) return hr;
  hr = EngGetDocumentRoot(manager.get(), IID_IVexGraphicContainer, reinterpret_cast<void**>(graphics));
  return FAILED(hr) ? HRerr(hr, nullptr, VEX_SOURCE_PATH, __LINE__) : hr;
}

// Has a side effect: with a hold count of 0 it flushes pending updates and answers 1. While
// updates are held it flushes nothing and answers 0.
int TestEngineState() {
  if (EngGetUpdateHoldCount(0) != 0) return 0;
  EngFlushUpdates(0);
  return 1;
}
