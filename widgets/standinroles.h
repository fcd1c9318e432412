#pragma once

// What screen readers see of the stand-ins beyond Qt's own interfaces: the
// tool bar and the status bar by their roles, a separator as a separator
// rather than an unnamed button.
void InstallStandInAccessibility();
