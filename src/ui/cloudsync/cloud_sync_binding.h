#pragma once

class Router;

// The cloud backup's route: its screen, and a CloudSyncController over the
// application's SyncService for every opening of it.
class CloudSyncBinding {
public:
    static void bind(Router &router);
};
