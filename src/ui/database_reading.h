#pragma once
#include <functional>
#include <memory>

#include "platform/database.h"

class QStatusBar;

namespace ruvezuv::ui {

// The provider with every read on a worker thread while the windows keep painting: a busy cursor and
// "Reading FILE …" in the status bar (when there is one yet) say that the program is reading. User
// input waits until the read is over, so no action starts half-way through another.
std::unique_ptr<DatabaseProvider> readingInBackground(std::unique_ptr<DatabaseProvider> inner,
                                                      const std::function<QStatusBar*()>& statusBar);

}  // namespace ruvezuv::ui
