// Identifiers of the program's resources, shared by kelvray.rc and the C++ code.
// The icon is found by its name (kProgramIconResource in program_icon.h) and has no number here.
#ifndef KELVRAY_RESOURCE_IDS_H
#define KELVRAY_RESOURCE_IDS_H

// The 206 x 206 picture that the main window shows beside its fields (a BITMAP resource).
#define IDB_PICTURE 100

#endif  // KELVRAY_RESOURCE_IDS_H
