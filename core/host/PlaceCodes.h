#pragma once
#include <QString>
#include <QStringList>
#include <vector>

// Every place code an alert may be headed with ("MKALIX"), once: the code,
// the routine it names and the source files that raise it. A user who reads
// the code in an alert, and whoever answers them, finds the routine here and
// in docs/names.md; the suite checks that the sources raise no code this list
// lacks, that each code is raised where the list says, and that the page
// lists the same codes, routines and files.
namespace PlaceCodes {

struct Place {
    QString Code;
    QString Routine;
    QStringList Files; // relative to the source tree
};

// In the order of the codes.
const std::vector<Place> &All();
// The place of a code, or nullptr.
const Place *Find(const QString &code);

} // namespace PlaceCodes
