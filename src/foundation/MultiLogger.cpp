/*
 * Holds the numbered log streams in static state under one recursive lock, and every method takes
 * that lock before touching _instance or _streams.
 */
#include "MultiLogger.h"

#include "LogStream.h"

#include <QMutexLocker>

MultiLogger* MultiLogger::_instance = nullptr;
std::map<int, LogStream*> MultiLogger::_streams;
QRecursiveMutex MultiLogger::_registryMutex;

MultiLogger::~MultiLogger() = default;

MultiLogger* MultiLogger::getInstance()
{
    QMutexLocker locker(&_registryMutex);
    if (_instance == nullptr) {
        _instance = new MultiLogger;
    }
    return _instance;
}

LogStream* MultiLogger::getStream(int id)
{
    QMutexLocker locker(&_registryMutex);
    const auto it = _streams.find(id);
    return it == _streams.end() ? nullptr : it->second;
}

bool MultiLogger::addStream(int id, const QString& name)
{
    QMutexLocker locker(&_registryMutex);
    if (_streams.count(id) != 0) {
        // A duplicate id is refused, and the stream already registered under it keeps its place.
        return false;
    }
    _streams[id] = new LogStream(name);
    return true;
}

bool MultiLogger::queryStream(std::vector<LogStream*>& streams)
{
    QMutexLocker locker(&_registryMutex);
    streams.clear();
    // std::map iterates by key, so the streams come out in ascending id order.
    for (const auto& entry : _streams) {
        streams.push_back(entry.second);
    }
    // Returns false when the registry is empty, and the output list is cleared in that case too.
    return !streams.empty();
}

bool MultiLogger::deleteStream(int id)
{
    QMutexLocker locker(&_registryMutex);
    return _streams.erase(id) != 0;
}

bool MultiLogger::deleteAllStreams()
{
    QMutexLocker locker(&_registryMutex);
    for (const auto& entry : _streams) {
        delete entry.second;
    }
    _streams.clear();
    return true;
}
