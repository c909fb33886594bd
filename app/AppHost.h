#pragma once

// The program's host services (core/host/HostServices.h): the browser
// window's progress bar, title, toolbar, picture list and folder browser,
// the settings drawer and the HTML preview, the shell's window readying and
// recent menus. Installed first thing at start-up; tests of the whole
// program get it by linking vg_test_app_host.
void InstallAppHost();
