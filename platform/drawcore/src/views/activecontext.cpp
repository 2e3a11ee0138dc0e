#include "activecontext.h"

#include "drawcore/application.h"
#include "drawcore/document.h"

namespace drawcore {

void ActiveDocumentAndView(IUnknown** document, IUnknown** view) {
  Document* active = Application::Get().ActiveDocument();
  *document = active ? active->Identity() : nullptr;
  *view = active ? active->ActiveView() : nullptr;
}

IUnknown* ApplicationObject() { return static_cast<IVexApplicationService*>(&Application::Get()); }

}  // namespace drawcore
