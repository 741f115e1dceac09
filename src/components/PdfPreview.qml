pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Pdf
import Ornavel

// The pages of a PDF file, scrolled, scaled to the width of the view. Made
// only once the file exists: QtPdf warns about a document without a source.
PdfMultiPageView {
    id: view

    property url source

    objectName: "pdfView"
    document: PdfDocument {
        source: view.source
        onStatusChanged: (newStatus) => {
            if (newStatus === PdfDocument.Ready)
                Qt.callLater(view.fitWidth);
        }
    }
    onWidthChanged: fitWidth()

    function fitWidth() {
        if (width > 0 && document.status === PdfDocument.Ready)
            scaleToWidth(width - 2 * Theme.spacingXl, height);
    }
}
