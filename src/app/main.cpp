/*
 * Hands the process arguments to execute and returns its exit code.
 */
#include "Execute.h"

int main(int argc, char** argv)
{
    return execute(argc, argv);
}
