#pragma once

#include "ZqReceiptObject.h"
#include "ZqRef.h"
#include "ZqStringObject.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A command: a name and text arguments, and the receipt of its latest sending. Safe to use from
// several threads; strings and receipts handed out stay valid as long as the command lives.
class ZqCommandObject : public ZqObject
{
public:
    explicit ZqCommandObject(const std::string& name);

    const ZqStringObject* name() const { return mName; }

    void setArgument(const std::string& key, ZqRef<ZqStringObject> value);
    void setArgument(const std::string& key, const std::string& value);
    // Borrowed value, or null.
    const ZqStringObject* argument(const std::string& key) const;
    std::vector<std::pair<std::string, std::string>> arguments() const;

    ZqReceiptObject* receipt() const;

    // Makes a new sending to the named device: a new receipt, the argument "Device" set, and the
    // command as sent (an independent copy that answers carry). Returns the receipt.
    ZqReceiptObject* prepareSending(const std::string& deviceName, ZqRef<ZqCommandObject>* sent);

private:
    mutable std::mutex mMutex;
    const ZqStringObject* const mName;
    std::vector<std::pair<std::string, ZqRef<ZqStringObject>>> mArguments;
    ZqRef<ZqReceiptObject> mReceipt;
    // Replaced values and receipts, kept so that borrowed pointers stay valid.
    std::vector<ZqRef<ZqObject>> mRetired;
};
