// Helpers the expression automation objects share: texts from the engine into automation
// strings, and the engine objects behind a wrapper.
#pragma once

#include "com/dispatch.h"
#include "com/ref.h"
#include "drawcore/document_interfaces.h"
#include "formulacore/formulacore.h"

// Copies a task-allocator text into *out ("" for null) and frees the text with CoGetMalloc(1).
HRESULT TaskTextToBstr(LPOLESTR text, BSTR* out);
// The engine variable behind host (IVexVariable), failures reported.
HRESULT VariableOfHost(IUnknown* host, IVexVariable** out);
// The name service of the document, failures reported.
HRESULT NameServiceOf(IVexPersistManager* manager, com::Ref<IVexNameService>& out);
// The IDispatch of an engine object, failures reported.
HRESULT DispatchOf(IUnknown* object, IDispatch** out);
// The wildcard match of the variables collection's Query ("*" only, case-sensitive).
bool MatchesPattern(const wchar_t* name, const wchar_t* pattern);
