/*
 * Starts an update record dated now, at version 0.0.0.0.
 */
#include "AppUpdate.h"

AppUpdate::AppUpdate() : mPublishDate(QDateTime::currentDateTime()), mVersion(0, 0, 0, 0) {}
