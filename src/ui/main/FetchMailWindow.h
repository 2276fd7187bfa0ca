#pragma once

#include "transfer/FetchRound.h"

#include <optional>

class QWidget;

namespace rilo::ui {

struct MainWindowServices;

// "Hae ja lähetä posti" from the main window: the mail system to call (the open session's, or
// one the user picks), the round with a progress window over parent, and what it fetched.
transfer::FetchRound::Outcome fetchMailFromWindow(QWidget* parent, MainWindowServices& services,
                                                  const std::optional<QString>& openSystem);

} // namespace rilo::ui
