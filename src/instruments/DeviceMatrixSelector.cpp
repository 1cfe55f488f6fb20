/*
 * Chooses a display's correction matrix: its stored value when there is one, else the matrix
 * list's look-up by display key.
 */
#include "DeviceMatrixSelector.h"

#include "MatrixXMLParser.h"

DeviceMatrixSelector::DeviceMatrixSelector(QObject* parent)
    : QObject(parent), mParser(MatrixXMLParser::getInstance())
{
}

// Lets a caller supply its own list holder in place of the process-wide one.
DeviceMatrixSelector::DeviceMatrixSelector(MatrixXMLParser* parser, QObject* parent)
    : QObject(parent), mParser(parser)
{
}

QString DeviceMatrixSelector::selectMatrix(QString const& storedMatrix, QString const& displayKey) const
{
    if (!storedMatrix.isEmpty()) {
        return storedMatrix;
    }
    return mParser->getMatrixCalForDisplayEdid(displayKey);
}
