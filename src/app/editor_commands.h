#pragma once
// Which editor each command of the main window opens. The shell knows commands but not
// editors; this is the one place that joins them.

namespace tv {

class PaneWnd;

void wireEditors(PaneWnd& window);

}  // namespace tv
