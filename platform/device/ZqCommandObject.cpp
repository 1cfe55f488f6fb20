/*
 * Stores a command's name and its ordered text arguments behind one mutex, and on each sending
 * creates a fresh receipt and a copy of the arguments for the sent command. Replaced argument
 * values and receipts move to a retired list instead of being released, so pointers already handed
 * out by argument() or receipt() keep pointing at live objects.
 */
#include "ZqCommandObject.h"

ZqCommandObject::ZqCommandObject(const std::string& name) : mName(ZqStringObject::interned(name)) {}

void ZqCommandObject::setArgument(const std::string& key, ZqRef<ZqStringObject> value)
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (auto& argument : mArguments) {
        // Keys are unique: setting an existing key replaces its value in place and keeps its
        // position.
        if (argument.first == key) {
            mRetired.emplace_back(argument.second);
            argument.second = std::move(value);
            return;
        }
    }
    mArguments.emplace_back(key, std::move(value));
}

void ZqCommandObject::setArgument(const std::string& key, const std::string& value)
{
    setArgument(key, ZqRef<ZqStringObject>::adopt(new ZqStringObject(value)));
}

const ZqStringObject* ZqCommandObject::argument(const std::string& key) const
{
    std::lock_guard<std::mutex> lock(mMutex);
    for (const auto& argument : mArguments) {
        if (argument.first == key) {
            return argument.second.get();
        }
    }
    return nullptr;
}

std::vector<std::pair<std::string, std::string>> ZqCommandObject::arguments() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::pair<std::string, std::string>> result;
    result.reserve(mArguments.size());
    for (const auto& argument : mArguments) {
        result.emplace_back(argument.first, argument.second ? argument.second->text() : std::string());
    }
    return result;
}

ZqReceiptObject* ZqCommandObject::receipt() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mReceipt.get();
}

ZqReceiptObject* ZqCommandObject::prepareSending(const std::string& deviceName, ZqRef<ZqCommandObject>* sent)
{
    // Set before the copy is made, so the sent copy carries the device name too.
    setArgument("Device", ZqRef<ZqStringObject>::retain(ZqStringObject::interned(deviceName)));
    auto copy = ZqRef<ZqCommandObject>::adopt(new ZqCommandObject(mName->text()));
    std::lock_guard<std::mutex> lock(mMutex);
    if (mReceipt) {
        mRetired.emplace_back(mReceipt);
    }
    mReceipt = ZqRef<ZqReceiptObject>::adopt(new ZqReceiptObject);
    // The copy shares the value objects and the receipt with this command but has its own list, so
    // later setArgument calls do not change what was sent.
    copy->mArguments = mArguments;
    copy->mReceipt = mReceipt;
    *sent = copy;
    return mReceipt.get();
}
