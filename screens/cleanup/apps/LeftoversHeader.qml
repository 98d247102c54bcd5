import QtQuick
import Corvalinth.Kit
import Corvalinth.Model
import Corvalinth.Cleanup

// The leftovers card's header.
TableHeader {
    title: "Owner not found"
    detail: AppsText.leftoversHeaderDetail(AppModel.apps.searchWasComplete)
}
