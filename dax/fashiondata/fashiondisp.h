// The member tables the engine builds the two wrapper classes' IDispatch from.
#pragma once

void RegisterFashionDispatchTables();
void UnregisterFashionDispatchTables();
