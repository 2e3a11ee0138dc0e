// Everything of the engine: interfaces, Eng* functions and the C++ API of documents,
// elements, sheets, select sets and the application.
#pragma once

#include "drawcore/app_interfaces.h"
#include "drawcore/application.h"
#include "drawcore/command_interfaces.h"
#include "drawcore/document.h"
#include "drawcore/document_interfaces.h"
#include "drawcore/element.h"
#include "drawcore/element_interfaces.h"
#include "drawcore/eng.h"
#include "drawcore/geometry_interfaces.h"
#include "drawcore/select_set.h"
#include "drawcore/sheet.h"
#include "drawcore/style_interfaces.h"
#include "drawcore/view_interfaces.h"
