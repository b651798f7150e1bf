#pragma once

#include <QIcon>

namespace tactivo {

// The toolbar pictures of the record list windows, drawn in code like the framework's own.
QIcon SelectRecordIcon();
QIcon DeleteRecordIcon();
QIcon EditRecordIcon();

}  // namespace tactivo
