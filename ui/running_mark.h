#pragma once

// Makes the running program known to its installer and uninstaller, so that
// they leave its files alone until it ends. The name is the application ID.
void MarkRunning(const char* name);
