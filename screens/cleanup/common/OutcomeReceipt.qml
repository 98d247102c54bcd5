import QtQuick
import Corvalinth.Kit
import Corvalinth.Cleanup

// The kit's receipt for the model's trashOutcome (null, while a view is
// being torn down, shows as an empty receipt). The screen adds the names of
// what moved and answers `dismissed`.
RemovalReceipt {
    required property var outcome
    readonly property var texts: RemovalText.receipt(outcome)

    success: texts.success
    title: texts.title
    detail: texts.detail
    offersOpenTrash: texts.offersOpenTrash
    movedHeading: texts.movedHeading
    movedDescription: texts.movedDescription
    failureHeading: texts.failureHeading
    failureDescription: texts.failureDescription
    failureLines: texts.failureLines
}
