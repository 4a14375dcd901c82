#pragma once

// Connects the cloud backup of the running application: each backup request
// (a saved card, a changed project) uploads when backup is on, and the saved
// configuration connects in the background.
void startCloudBackup();
