#pragma once
#include <string>

#include "mainwin/app_context.h"

namespace ruvezuv {

void SearchLocation(AppContext& ctx);
// The list position changed (by the user or the program) to form().Location.listIndex.
void SelectLocation(AppContext& ctx);
void InsertLocation(AppContext& ctx, const std::string& name);
void LocationLostFocus(AppContext& ctx);
void LocationTextEdited(AppContext& ctx);
// "Import Data": asks, and opens the feed-database window on Yes.
void CommandImport(AppContext& ctx);

}  // namespace ruvezuv
