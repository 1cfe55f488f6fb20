/*
 * Wraps a byte array that cannot change after construction.
 */
#include "ZqDataObject.h"

ZqDataObject::ZqDataObject(QByteArray bytes) : mBytes(std::move(bytes)) {}
