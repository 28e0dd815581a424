#pragma once

// The main screen's size; 1024 by 768 when it cannot be read.
void GetDesktopSize(int* width, int* height);
