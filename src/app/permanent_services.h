#pragma once

// Registers the services that live for the whole process, in start-up order.
void registerPermanentServices();
