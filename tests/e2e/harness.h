// Drives the built kelvray.exe from outside, through the window system only: the one include of
// the end-to-end harness, whose parts are in harness/.
#pragma once

#include "harness/archiver_record.h"
#include "harness/clock.h"
#include "harness/dialogs.h"
#include "harness/folders.h"
#include "harness/kelvray_process.h"
#include "harness/processes.h"
#include "harness/screen_colour.h"
#include "harness/windows_and_input.h"
