#pragma once

#include <exception>

// Thrown by pointer when a document cannot be parsed; the catcher owns and deletes it.
class Exception : public std::exception
{
};
